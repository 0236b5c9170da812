/*
 * Declares the SDL desktop singleton, which only FrameworkSingletonFactory constructs and
 * destroys.
 */
#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/shell/Desktop.h"

namespace zyn::impl {

// The desktop over SDL's video subsystem, which it holds open for its lifetime.
class DesktopSDL : public FrameworkSingleton, public Desktop {
public:
    void GetPrimaryMonitor(RefCounterPtr<Monitor> & monitor) override;
    void GetMonitors(std::vector<RefCounterPtr<Monitor>> & monitors) override;
    void GetWindowMonitor(const Window & window, RefCounterPtr<Monitor> & monitor) override;
    void CreateNewWindow(Monitor * parent, const VideoMode & mode, bool fullScreen, bool cooperative,
        const std::string & title, RefCounterPtr<Window> & window) override;
    // This affects only windows created after the call, since CreateNewWindow passes the flag to
    // each new WindowSDL.
    void SetOpenGLWindows(bool openGL) override { m_OpenGLWindows = openGL; }
    void CreateAlienWindow(std::uintptr_t handle, RefCounterPtr<Window> & window) override;

private:
    // Only the factory can construct or destroy the singleton.
    friend class zyn::FrameworkSingletonFactory;
    DesktopSDL();
    ~DesktopSDL() override;

    // Set when the video subsystem started; the destructor shuts down only what was started.
    bool m_VideoReady = false;
    bool m_OpenGLWindows = true;
};

} // namespace zyn::impl
