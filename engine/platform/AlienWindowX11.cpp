#include "engine/platform/AlienWindowX11.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <ios>
#include <map>
#include <sstream>

namespace zyn::impl {

namespace {

// Host windows that an engine object has taken over.
std::map<std::uintptr_t, AlienWindowX11 *> & Wrapped()
{
    static std::map<std::uintptr_t, AlienWindowX11 *> s_Wrapped;
    return s_Wrapped;
}

// Whether the host window has a parent other than the root window.
bool IsChildWindow(std::uintptr_t handle)
{
    Display * display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    ::Window root = 0, parent = 0;
    ::Window * children = nullptr;
    unsigned count = 0;
    const bool known = XQueryTree(display, handle, &root, &parent, &children, &count) != 0;
    if (children) {
        XFree(children);
    }
    XCloseDisplay(display);
    return known && parent != 0 && parent != root;
}

// SDL does not ask the server for the events of a window it did not create; asking on
// SDL's own connection routes them through SDL's event queue.
Display * DisplayOf(SDL_Window * window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

void SelectEvents(SDL_Window * window, std::uintptr_t handle)
{
    Display * display = DisplayOf(window);
    if (!display) {
        return;
    }
    XSelectInput(display, handle,
        FocusChangeMask | EnterWindowMask | LeaveWindowMask | ExposureMask | ButtonPressMask | ButtonReleaseMask |
            PointerMotionMask | KeyPressMask | KeyReleaseMask | PropertyChangeMask | StructureNotifyMask |
            KeymapStateMask);
    // Everything SDL asked of the host's window reaches the server while the window is
    // certainly there.
    XSync(display, False);
}

} // namespace

AlienWindowX11::AlienWindowX11(std::uintptr_t handle) : m_Host(handle)
{
    if (!IsChildWindow(handle)) {
        ExceptionStream() << "Error creating alien window." << " Only child window can be subclassed."
                          << zyn::ExceptionStreamEnd;
    }
    const auto found = Wrapped().find(handle);
    if (found != Wrapped().end()) {
        std::ostringstream text;
        text << "Error creating alien window. Specified window is already subclassed." << " Window: 0x" << std::hex
             << handle << std::dec << ", UserData: " << reinterpret_cast<std::uintptr_t>(found->second) << ".";
        ExceptionStream() << text.str() << zyn::ExceptionStreamEnd;
    }
    // The engine draws with GL into the host's window.
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    SDL_Window * window = SDL_CreateWindowFrom(reinterpret_cast<const void *>(handle));
    if (!window) {
        ExceptionStream() << "Error creating alien window. " << SDL_GetError() << zyn::ExceptionStreamEnd;
    }
    Attach(window);
    SelectEvents(window, handle);
    Wrapped()[handle] = this;
    UpdateModeFromClient();
}

AlienWindowX11::~AlienWindowX11()
{
    Wrapped().erase(m_Host);
    // SDL leaves a window it did not create to its owner. What it still asks of the window
    // is sent now, before the host may destroy it.
    Display * display = DisplayOf(m_pWindow);
    SDL_DestroyWindow(m_pWindow);
    if (display) {
        XSync(display, False);
    }
}

void AlienWindowX11::UpdateModeFromClient()
{
    int width = 0, height = 0;
    SDL_GetWindowSize(m_pWindow, &width, &height);
    m_Mode = VideoMode(std::max(1, width), std::max(1, height), 32);
}

bool AlienWindowX11::HandleEvent(const SDL_Event & event)
{
    if (event.type != SDL_WINDOWEVENT) {
        return WindowSDLBase::HandleEvent(event);
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        UpdateModeFromClient();
        WindowEventSink::VideoModeEvent request;
        request.mode = m_Mode;
        try {
            Signal(&WindowEventSink::OnWindowChangeModeRequest, *this, request);
            Signal(&WindowEventSink::OnWindowModeChanged, *this, WindowEventSink::c_ModeSizeChanged);
        } catch (const Exception &) {
            // The host's resize goes on whatever a listener thought of it.
        }
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        if (focused != m_Focused) {
            m_Focused = focused;
            Signal(&WindowEventSink::OnWindowActivityChanged, *this);
        }
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        Signal(&WindowEventSink::OnWindowDrawContent, *this);
        break;
    default:
        break;
    }
    return false;
}

void AlienWindowX11::SetTitle(const std::string & title)
{
    SDL_SetWindowTitle(m_pWindow, title.c_str());
    Signal(&WindowEventSink::OnWindowTitleChanged, *this);
}

void AlienWindowX11::ShowSystemCursor(bool show)
{
    if (show == m_CursorShown) {
        return;
    }
    m_CursorShown = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace zyn::impl
