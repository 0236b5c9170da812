#pragma once

#include "engine/screens/ModalLoop.h"
#include "engine/screens/ScreenRefCounterPtr.h"

namespace zyn {

class GameContext;

// Ends a screen's loop when the screen quits it, the game loop stops, or the time limit (in
// seconds of the renderer's main clock, 0 for none) has passed. The clock stands still while
// the game is paused, so paused time does not count.
class DefaultExitCondition : public ModalLoopExitCondition {
public:
    DefaultExitCondition(Screen & screen, double timeLimit);

    bool IsExit() override;

private:
    ScreenRefCounterPtr<Screen> m_pScreen;
    double m_TimeLimit;
    double m_StartTime;
};

// Another condition, or the game loop's end.
class ValidatedExitCondition : public ModalLoopExitCondition {
public:
    ValidatedExitCondition(GameContext & context, ModalLoopExitCondition & condition)
        : m_pContext(&context), m_pCondition(&condition)
    {
    }

    bool IsExit() override;

private:
    GameContext * m_pContext;
    ModalLoopExitCondition * m_pCondition;
};

} // namespace zyn
