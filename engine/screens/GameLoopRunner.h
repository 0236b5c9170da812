#pragma once

#include "engine/screens/ModalLoop.h"
#include "engine/screens/ScreenRefCounterPtr.h"

namespace zyn {

// Runs every loop of the game, top-level and nested, over one main screen (the screen
// manager's root). Loops nest on the one thread: the current loop screen and the target's
// modal mark are restored around every run, also when the run ends by an exception.
class GameLoopRunner : public virtual RefCounter {
public:
    // The loop comes from the factory when one is given, else it is the system's.
    GameLoopRunner(Screen & mainScreen, ModalLoopFactory * factory);
    ~GameLoopRunner() override;
    GameLoopRunner(const GameLoopRunner &) = delete;
    GameLoopRunner & operator=(const GameLoopRunner &) = delete;

    void Run(double timeLimit) { RunImpl(nullptr, false, timeLimit); }
    // A null screen means the main screen.
    void Run(Screen * screen, double timeLimit) { RunImpl(screen, false, timeLimit); }
    void ContinueRun(Screen * screen, double timeLimit) { RunImpl(screen, true, timeLimit); }
    // Cycles on the main screen until the condition or the game loop's end, without the
    // frame-rate limit and without waiting for messages.
    void Run(ModalLoopExitCondition & condition);
    // The loop of the target screen ends when the screen quits it, the game loop stops or
    // the time limit (seconds of renderer time, 0 none) passes.
    void RunImpl(Screen * screen, bool continueRun, double timeLimit);

    // A frame of the given length now, and the window's messages now: long operations keep
    // the screen and the window alive between their steps.
    void RenderNow(float seconds) { m_pLoop->RenderUpdate(seconds); }
    void ProcessMessagesNow() { m_pLoop->ProcessMessages(false); }

    // The screen whose loop runs now; null when none.
    Screen * GetModalScreen() const { return m_pLoopScreen.Get(); }
    Screen & GetMainScreen() const { return *m_pMainScreen; }
    ModalLoop & GetModalLoop() const { return *m_pLoop; }

private:
    ScreenRefCounterPtr<Screen> m_pMainScreen;
    ScreenRefCounterPtr<Screen> m_pLoopScreen;
    RefCounterPtr<ModalLoop> m_pLoop;
};

} // namespace zyn
