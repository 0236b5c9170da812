/*
 * Declares the window event sink and the abstract Window, which owns keyboard, mouse and touch
 * input and signals its events to WindowEventSink listeners. Derived windows supply the video
 * mode, cursor, title and handle. The activity override is the one state this class keeps, and
 * SetActiveOverride signals only when IsActive actually changes.
 */
#pragma once

#include "engine/graphics/view/GraphicsWindow.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"
#include "engine/shell/AccelerometerInput.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/TouchInput.h"
#include "engine/shell/VideoMode.h"

#include <string>

namespace zyn {

class Window;

enum class e_WaitIndicatorStyle : int {
    Default = 0,
};

class WindowEventSink {
public:
    // The mode, full-screen flag and cooperative flag carried by a mode-change request.
    struct VideoModeEvent {
        VideoMode mode;
        bool fullScreen = false;
        bool cooperativeMode = false;
    };

    // Kinds of OnWindowModeChanged.
    static constexpr int c_ModeSizeChanged = 1;
    static constexpr int c_ModeFullScreenChanged = 3;

    virtual ~WindowEventSink() = default;
    virtual void OnWindowChangeModeRequest(Window &, const VideoModeEvent &) {}
    virtual void OnWindowModeChanged(Window &, int /*change*/) {}
    virtual void OnWindowTitleChanged(Window &) {}
    virtual void OnDesktopChanged(Window &) {}
    virtual void OnWindowWantToClose(Window &, bool) {}
    virtual void OnWindowWantToMaximize(Window &) {}
    virtual void OnWindowActivityChanged(Window &) {}
    virtual void OnWindowSuspendedChanged(Window &) {}
    virtual void OnWindowDrawContent(Window &) {}
    virtual void OnWindowCommandAbout(Window &) {}
    virtual void OnWindowLowMemoryWarning(Window &) {}
    virtual void OnWindowCustomMessage(Window &, const std::string &) {}
};

// The engine's abstract window: it owns the player's input devices and publishes window
// events. Windows are made by the Desktop. The renderer draws into it as a GraphicsWindow.
class Window : public GraphicsWindow, public EventSourceT<WindowEventSink> {
public:
    Window();
    ~Window() override = default;

    KeyboardInput & GetKeyboardInput() { return m_Keyboard; }
    MouseInput & GetMouseInput() { return m_Mouse; }
    TouchInput & GetTouchInput() { return m_Touch; }

    virtual AccelerometerInput & GetAccelerometerInput() = 0;
    // The SDL window behind this window.
    virtual void * GetHandle() const = 0;
    virtual void SetVideoMode(const VideoMode & mode, bool fullScreen) = 0;
    virtual VideoMode GetVideoMode() const = 0;
    virtual bool IsFullScreen() const = 0;
    // Cooperative mode stays off and cannot be set unless a derived window overrides these.
    virtual void SetCooperativeMode(bool) {}
    virtual bool IsCooperativeMode() const { return false; }
    virtual void SetTitle(const std::string & title) = 0;
    virtual std::string GetTitle() const = 0;
    // The base returns the override alone; SetActiveOverride compares results through this virtual
    // call, before and after the change.
    virtual bool IsActive() const { return m_ActiveOverride; }
    virtual void SetActiveOverride(bool active);
    virtual bool IsSuspended() const { return false; }
    virtual void ShowSystemCursor(bool show) = 0;
    virtual bool IsSystemCursorShown() const = 0;
    virtual void SetCursorPosition(const PointT<int> & point) = 0;
    virtual bool SetCursorByName(const std::string & name) = 0;
    virtual void Hide() = 0;
    virtual void ShowKeyboard(bool) {}
    virtual bool IsKeyboardShown() const { return false; }
    virtual void ShowWaitIndicator(bool, e_WaitIndicatorStyle, const PointT<float> &) {}

    void FireCustomMessage(const std::string & text);

    PointT<int> GetVideoModeSize() const override;

protected:
    // The raw override, without any IsActive logic a derived window adds.
    bool GetActiveOverride() const { return m_ActiveOverride; }
    // Tells the window's listeners, then the graphics layer, that the video mode changed.
    void SignalModeChanged(int change);

private:
    KeyboardInput m_Keyboard;
    MouseInput m_Mouse;
    // Declared after m_Mouse, which is constructed first and passed to TouchInput as the mouse it
    // moves.
    TouchInput m_Touch;
    // True, so a window counts as active until the override is changed.
    bool m_ActiveOverride = true;
};

} // namespace zyn
