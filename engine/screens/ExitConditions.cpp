/*
 * Decides whether a modal loop should end by asking the screen, the game context and the
 * renderer's main clock.
 */
#include "engine/screens/ExitConditions.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"

namespace zyn {

DefaultExitCondition::DefaultExitCondition(Screen & screen, double timeLimit)
    : m_pScreen(&screen), m_TimeLimit(timeLimit), m_StartTime(screen.GetRenderer().GetMainClock().GetTime())
{
}

bool DefaultExitCondition::IsExit()
{
    if (!m_pScreen->IsScreenLoopRunning() || !m_pScreen->GetContext().IsGameLoopRunning()) {
        return true;
    }
    // Example: a limit of 5 with a start time of 12.0 exits once the clock reads 17.0.
    return m_TimeLimit != 0.0 && m_pScreen->GetRenderer().GetMainClock().GetTime() - m_StartTime >= m_TimeLimit;
}

bool ValidatedExitCondition::IsExit()
{
    return m_pCondition->IsExit() || !m_pContext->IsGameLoopRunning();
}

} // namespace zyn
