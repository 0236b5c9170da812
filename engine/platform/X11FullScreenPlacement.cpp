#include "engine/platform/X11FullScreenPlacement.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>

namespace zyn::impl {
namespace {

// A window manager that follows the freedesktop.org hints, the kind SDL's full-screen request
// is made for, names its check window on the root window.
bool HasWindowManager(Display * display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char * value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &value);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (value) {
        XFree(value);
    }
    return found;
}

} // namespace

void PlaceX11FullScreenWindow(SDL_Window * window, const RectT<int> & bounds)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display * display = info.info.x11.display;
    if (HasWindowManager(display) || bounds.GetWidth() <= 0 || bounds.GetHeight() <= 0) {
        return;
    }
    XMoveResizeWindow(display, info.info.x11.window, bounds.left, bounds.top, static_cast<unsigned>(bounds.GetWidth()),
                      static_cast<unsigned>(bounds.GetHeight()));
    // The drawable has its new size before the first frame is drawn for it.
    XSync(display, False);
}

} // namespace zyn::impl
