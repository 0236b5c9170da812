#pragma once

#include <string>

struct SDL_Window;

namespace zyn::impl {

// Names the window's X class (WM_CLASS) when the window is on an X server; call it before
// the window is shown, since window managers read the class when a window is mapped.
void SetX11WindowClass(SDL_Window * window, const std::string & className);

} // namespace zyn::impl
