/*
 * Implements the desktop over SDL. The singleton starts SDL's video subsystem and the quit-signal
 * handling when it is created, and stops both when it is destroyed, but only if the start
 * succeeded. Monitors are MonitorSDL objects made by display index. Windows are WindowSDL objects,
 * each published to GameInstance before it is handed to the caller. A window handle from elsewhere
 * is wrapped as an AlienWindowX11.
 */
#include "engine/platform/DesktopSDL.h"

#include "engine/platform/GameInstance.h"

#include "engine/platform/AlienWindowX11.h"
#include "engine/platform/MonitorSDL.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/WindowSDL.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"

#include <SDL2/SDL.h>

namespace zyn {

Desktop & Desktop::Instance()
{
    // The factory builds the single DesktopSDL on first use and returns it through its Desktop
    // interface.
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<impl::DesktopSDL, Desktop>();
}

namespace impl {

DesktopSDL::DesktopSDL()
{
    // Only a cooperative full-screen window gives way when it loses the focus; the window
    // decides that itself.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A closed window is already reported as such; the quit event then only carries the
    // system's own request to end.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    m_VideoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!m_VideoReady) {
        WriteFrameworkRecord(e_LogRecord::Warning, std::string("No video device: ") + SDL_GetError());
        // Without video the quit signals stay uninstalled, and m_VideoReady tells the destructor
        // that there is nothing to undo.
        return;
    }
    QuitSignals::Install();
}

DesktopSDL::~DesktopSDL()
{
    if (m_VideoReady) {
        QuitSignals::Uninstall();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void DesktopSDL::GetPrimaryMonitor(RefCounterPtr<Monitor> & monitor)
{
    monitor = new MonitorSDL(0);
}

void DesktopSDL::GetMonitors(std::vector<RefCounterPtr<Monitor>> & monitors)
{
    // A negative count from SDL runs no iteration. Entries are appended to monitors, never
    // replacing what it already holds.
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        monitors.emplace_back(new MonitorSDL(i));
    }
}

void DesktopSDL::GetWindowMonitor(const Window & window, RefCounterPtr<Monitor> & monitor)
{
    // SDL gives a negative index on failure, and the window is then assigned the primary display,
    // index 0.
    const int index = SDL_GetWindowDisplayIndex(static_cast<SDL_Window *>(window.GetHandle()));
    monitor = new MonitorSDL(index < 0 ? 0 : index);
}

void DesktopSDL::CreateNewWindow(Monitor * parent, const VideoMode & mode, bool fullScreen, bool cooperative,
    const std::string & title, RefCounterPtr<Window> & window)
{
    // Holding parent in a counted pointer keeps it alive for the call and lets the primary monitor
    // take its place when it is null.
    RefCounterPtr<Monitor> monitor(parent);
    if (parent && !dynamic_cast<MonitorSDL *>(parent)) {
        Exception::ThrowInvalidArgumentException("DesktopSDL::CreateNewWindow(pParentMonitor)");
    }
    if (!monitor) {
        GetPrimaryMonitor(monitor);
    }
    RefCounterPtr<WindowSDL> created(
        new WindowSDL(title, mode, *monitor, fullScreen, cooperative, WindowSDL::CreateClassName(), m_OpenGLWindows));
    GameInstance::PublishWindow(*created);
    window = created.Get();
}

void DesktopSDL::CreateAlienWindow(std::uintptr_t handle, RefCounterPtr<Window> & window)
{
    window = new AlienWindowX11(handle);
}

} // namespace impl
} // namespace zyn
