#pragma once

#include "engine/shell/Window.h"

union SDL_Event;
struct SDL_Window;

namespace zyn::impl {

// What the engine's SDL windows share: the SDL window, the event dispatch by window id, and
// the feeding of the keyboard and mouse inputs.
class WindowSDLBase : public Window {
public:
    ~WindowSDLBase() override;

    // Delivers every pending SDL event to the window it belongs to.
    static void PumpEvents();
    // Queues a quit signal's request to end as the system's own (SDL_QUIT); true when there
    // was one.
    static bool QueueSignalledQuit();
    // Whether the system asked the program to end (SIGTERM) or a window's close was pressed,
    // and the events wait unhandled: reads the system's events into SDL's queue, leaving
    // them there for PumpEvents. For code that runs long without a frame.
    static bool IsQuitPending();
    // Hands one event to the window it belongs to; false when no engine window owns it.
    static bool DispatchEvent(const SDL_Event & event);

    // The window's reaction to one event; answers whether it was handled completely. The
    // base feeds the keyboard and the mouse and never handles an event completely.
    virtual bool HandleEvent(const SDL_Event & event);

    unsigned GetWindowId() const { return m_WindowId; }

    AccelerometerInput & GetAccelerometerInput() override { return m_Accelerometer; }
    void * GetHandle() const override;
    VideoMode GetVideoMode() const override { return m_Mode; }
    std::string GetTitle() const override;
    // Moves the system pointer (client pixels of the video mode) and runs the mouse-move path.
    void SetCursorPosition(const PointT<int> & point) override;

protected:
    WindowSDLBase() = default;
    // Registers the window for event dispatch.
    void Attach(SDL_Window * window);
    // The size of the client area in the coordinates of mouse events.
    virtual PointT<int> GetClientSize() const;

    SDL_Window * m_pWindow = nullptr;
    VideoMode m_Mode;

private:
    void HandleKeyboardEvent(const SDL_Event & event);
    void HandleMouseEvent(const SDL_Event & event);
    PointT<int> ScaleToVideoMode(int x, int y) const;
    void Enter(const PointT<int> & point, unsigned buttonState);
    void EnterAndMove(const PointT<int> & point, unsigned buttonState);

    unsigned m_WindowId = 0;
    bool m_LastKeyWasRepeat = false;
    AccelerometerInput m_Accelerometer;
};

} // namespace zyn::impl
