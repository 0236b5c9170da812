/*
 * Gives an SDL window on X11 a WM_CLASS whose instance name and class are both the given text. Off
 * X11, or when the hint cannot be allocated, nothing changes.
 */
#include "engine/platform/X11WindowClass.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>

#include <vector>

namespace zyn::impl {

void SetX11WindowClass(SDL_Window * window, const std::string & className)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    XClassHint * hint = XAllocClassHint();
    if (!hint) {
        return;
    }
    // A writable, terminated copy, because the hint's fields are non-const. It must outlive
    // XSetClassHint, and XFree releases only the hint structure.
    std::vector<char> name(className.begin(), className.end());
    name.push_back('\0');
    hint->res_name = name.data();
    hint->res_class = name.data();
    XSetClassHint(info.info.x11.display, info.info.x11.window, hint);
    XFree(hint);
    XFlush(info.info.x11.display);
}

} // namespace zyn::impl
