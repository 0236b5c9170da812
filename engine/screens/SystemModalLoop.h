#pragma once

#include "engine/screens/ModalLoop.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/shell/MessageLoop.h"
#include "engine/shell/Window.h"

namespace zyn {

// The standard loop: each cycle renders the screen, handles the window's messages,
// calculates the scene and presents the frame; with the frame-rate limit a cycle is stretched
// to 1/60 s. While the window is inactive a cycle waits for the next window message.
class SystemModalLoop : public ModalLoop, public WindowEventSink {
public:
    static constexpr double c_FrameRateLimit = 1.0 / 60.0;

    explicit SystemModalLoop(Screen & screen);
    ~SystemModalLoop() override;

    void RunModalLoop(ModalLoopExitCondition & condition, bool limitFrameRate, bool wait) override;
    void RenderUpdate(float seconds) override;
    void ProcessMessages(bool allowWait) override { m_MessageLoop.ProcessMessages(allowWait); }

    void OnWindowWantToClose(Window & window, bool) override;
    void OnWindowActivityChanged(Window & window) override;

    bool IsWaitingForMessages() const { return m_MessageLoop.GetWaitMode(); }

private:
    void GameCycle(bool wait);
    void RenderScene();
    void Present();
    // Whether the game's loop was asked to end (a closed window, a quit signal).
    bool IsGameEnding() const;
    // Stretches the cycle to the frame-rate limit when asked; remembers the time before it.
    void WaitCycle(bool limitFrameRate);

    ScreenRefCounterPtr<Screen> m_pScreen;
    MessageLoop m_MessageLoop;
    double m_LastCycleTime = 0.0;
};

} // namespace zyn
