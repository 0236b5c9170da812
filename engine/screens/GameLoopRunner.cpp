/*
 * Runs GameLoopRunner's loops. Each run makes its target screen the loop screen, marks it modal
 * and hands an exit condition to the shared modal loop. A RunScope puts the previous loop screen
 * and the target's modal mark back when the run returns or throws, so nested runs on one thread
 * each undo only what they changed.
 */
#include "engine/screens/GameLoopRunner.h"

#include "engine/screens/ExitConditions.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/screens/SystemModalLoop.h"

namespace zyn {
namespace {

// Restores what a run changed, however the run ends.
class RunScope {
public:
    // Saves the current loop screen and the target's modal mark before switching both. The counted
    // reference to the runner lasts as long as the run.
    RunScope(GameLoopRunner & runner, ScreenRefCounterPtr<Screen> & loopScreen, Screen & target)
        : m_pRunner(&runner), m_LoopScreen(loopScreen), m_pSavedLoopScreen(loopScreen.Get()), m_pTarget(&target),
          m_SavedModal(target.IsModal())
    {
        m_LoopScreen = &target;
        target.SetModal(true);
    }
    ~RunScope()
    {
        // Restores in reverse order of the constructor's changes.
        m_pTarget->SetModal(m_SavedModal);
        m_LoopScreen = m_pSavedLoopScreen.Get();
    }
    RunScope(const RunScope &) = delete;
    RunScope & operator=(const RunScope &) = delete;

private:
    RefCounterPtr<GameLoopRunner> m_pRunner;
    ScreenRefCounterPtr<Screen> & m_LoopScreen;
    // Both follow their screens when these are recreated during the run.
    ScreenRefCounterPtr<Screen> m_pSavedLoopScreen;
    ScreenRefCounterPtr<Screen> m_pTarget;
    bool m_SavedModal;
};

} // namespace

GameLoopRunner::GameLoopRunner(Screen & mainScreen, ModalLoopFactory * factory) : m_pMainScreen(&mainScreen)
{
    if (factory) {
        factory->CreateModalLoop(mainScreen, m_pLoop);
    } else {
        m_pLoop = new SystemModalLoop(mainScreen);
    }
}

GameLoopRunner::~GameLoopRunner() = default;

void GameLoopRunner::RunImpl(Screen * screen, bool continueRun, double timeLimit)
{
    // A null screen means the main screen.
    Screen & target = screen ? *screen : *m_pMainScreen;
    RunScope scope(*this, m_pLoopScreen, target);
    // Called after the scope is set up, so the screen is already the loop screen and modal while
    // it prepares.
    target.InitScreenLoop(continueRun);
    DefaultExitCondition condition(target, timeLimit);
    // The local counted copy keeps this loop alive for the whole run, even if m_pLoop is replaced
    // meanwhile.
    const RefCounterPtr<ModalLoop> loop = m_pLoop;
    // The frame-rate limit follows the context, and the loop waits for messages.
    loop->RunModalLoop(condition, m_pMainScreen->GetContext().GetLimitFrameRate(), true);
}

void GameLoopRunner::Run(ModalLoopExitCondition & condition)
{
    Screen & target = *m_pMainScreen;
    RunScope scope(*this, m_pLoopScreen, target);
    // Wraps the caller's condition so that the run also ends when the game loop stops.
    ValidatedExitCondition validated(target.GetContext(), condition);
    const RefCounterPtr<ModalLoop> loop = m_pLoop;
    loop->RunModalLoop(validated, false, false);
}

} // namespace zyn
