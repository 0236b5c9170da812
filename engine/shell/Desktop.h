#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/shell/Monitor.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zyn {

class Window;

// The engine's view of the displays; it also creates the engine's windows.
class Desktop {
public:
    static Desktop & Instance();

    virtual void GetPrimaryMonitor(RefCounterPtr<Monitor> & monitor) = 0;
    // Appends every monitor.
    virtual void GetMonitors(std::vector<RefCounterPtr<Monitor>> & monitors) = 0;
    // The monitor nearest to the window.
    virtual void GetWindowMonitor(const Window & window, RefCounterPtr<Monitor> & monitor) = 0;
    // A null parent stands for the primary monitor. On failure the out reference is unchanged.
    virtual void CreateNewWindow(Monitor * parent, const VideoMode & mode, bool fullScreen, bool cooperative,
        const std::string & title, RefCounterPtr<Window> & window) = 0;
    // Whether the windows made from now on are drawn through OpenGL (the default). A window
    // made for OpenGL loads the GL driver with it, which a game drawn in software never uses.
    virtual void SetOpenGLWindows(bool openGL) { (void)openGL; }
    // Wraps a child window that a host program owns (an X11 window id).
    virtual void CreateAlienWindow(std::uintptr_t handle, RefCounterPtr<Window> & window) = 0;

    // The monitor whose name is the given id; the primary one when the id is empty or names
    // no monitor that is there.
    RefCounterPtr<Monitor> FindMonitor(const std::string & id);

    // The game title that names the engine's window class (and so the single-instance lock):
    // the framework setting "GameTitle", read when a window is made. The settings layer
    // installs the reader, since the window layer stands below it; empty without one.
    using GameTitleReader = std::function<std::string()>;
    static void SetGameTitleReader(GameTitleReader reader);
    static std::string ReadGameTitle();

protected:
    virtual ~Desktop() = default;
};

} // namespace zyn
