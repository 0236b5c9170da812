#pragma once

#include "engine/runtime/Rect.h"

struct SDL_Window;

namespace zyn::impl {

// SDL asks the window manager to show a full-screen window over the whole monitor. Where no
// window manager answers such requests (none runs, as on a bare X server), the window would
// keep its windowed place and size while SDL, and the drawing with it, takes it for the
// mode's size: the window is given the monitor's bounds directly. Nothing happens under a
// window manager, which places the window itself, nor off X11.
void PlaceX11FullScreenWindow(SDL_Window * window, const RectT<int> & bounds);

} // namespace zyn::impl
