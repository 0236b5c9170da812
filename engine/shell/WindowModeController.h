#pragma once

#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"
#include "engine/shell/Desktop.h"
#include "engine/shell/Monitor.h"
#include "engine/shell/VideoMode.h"
#include "engine/shell/Window.h"

#include <vector>

namespace zyn {

// Turns the game's design modes, the player's preferred mode and the monitor's display
// modes into the window's video mode; owns the window.
class WindowModeController : public RefCounter, public WindowEventSink {
public:
    // Creates the window; a full-screen window that cannot be made is made windowed.
    WindowModeController(const DesignVideoModes & design, const VideoMode & preferred, Monitor & monitor,
        bool fullScreen, bool cooperative, Desktop & desktop = Desktop::Instance());
    // Drives a window that exists already, such as an alien window.
    explicit WindowModeController(Window & window, Desktop & desktop = Desktop::Instance());
    ~WindowModeController() override;
    WindowModeController(const WindowModeController &) = delete;
    WindowModeController & operator=(const WindowModeController &) = delete;

    Window & GetWindow() const { return *m_pWindow; }

    void ChangeDesignModes(const DesignVideoModes & design);
    // Virtual so that tests can offer modes and refuse switches that no test display has.
    virtual std::vector<VideoMode> GetDesignModes() const;
    virtual bool SetPreferredVideoMode(const VideoMode & mode, bool fullScreen);
    virtual VideoMode GetPreferredVideoMode() const;
    virtual bool SetFullScreen(bool fullScreen) const;
    bool ToggleFullScreen() const { return SetFullScreen(!m_pWindow->IsFullScreen()); }
    VideoMode GetBestVideoMode(const Monitor & monitor, bool fullScreen) const;
    unsigned GetBitsPerPixel() const { return m_Design.GetBitsPerPixel(); }
    float GetMonitorAspectRatio(const Monitor & monitor) const;
    void GetWindowContentsArea(const Monitor & monitor, RectT<int> & area) const;

    // The design modes among the monitor's display modes.
    void GetDesignModes(const Monitor & monitor, std::vector<VideoMode> & modes) const;
    // The best design mode for the wanted one; the screen's own mode when the monitor has none.
    VideoMode GetBestFullScreenMode(const Monitor & monitor, const VideoMode & wanted) const;
    // The mode shrunk to fit the area; an empty area leaves it as it is.
    static VideoMode FitWindowedMode(const VideoMode & mode, const RectT<int> & area);

    void OnDesktopChanged(Window & window) override;

private:
    RefCounterPtr<Monitor> GetWindowMonitor() const;
    // A window on a monitor without design modes: a fixed mode of the design, else 1280x720.
    VideoMode GetBestWindowedMode(const Monitor & monitor) const;
    VideoMode GetScreensOwnMode() const;
    void CreateNewWindow(Monitor & monitor, bool fullScreen, bool cooperative);
    static VideoMode ReadWindowedDisplayMode(const Monitor & monitor);

    Desktop & m_Desktop;
    DesignVideoModes m_Design;
    VideoMode m_Preferred;
    RefCounterPtr<Window> m_pWindow;
    VideoMode m_WindowedDisplayMode;
    // Mutable: SetFullScreen keeps its const interface while recording where the window was.
    mutable RectT<int> m_WindowedArea;
};

} // namespace zyn
