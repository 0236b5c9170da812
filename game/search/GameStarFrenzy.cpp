/*
 * Tracks chains of finds in game time. OnObjectFound grows or restarts the chain, Update ends a
 * chain whose next find is overdue or counts down a running frenzy, and GetProgress reports
 * whichever is under way. A frenzy is the state in which the chain has reached the object count,
 * so resetting the chain also ends the frenzy.
 */
#include "game/search/GameStarFrenzy.h"

#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/search/GameStarSupport.h"

namespace TarnelCore {
namespace {

const char c_FrenzyNode[] = "project/GameParameters/Frenzy";

} // namespace

GameStarFrenzy::GameStarFrenzy(GameState & gameState)
    : LocationGameStar(gameState),
      m_Objects(ReadPositiveInt(c_FrenzyNode, "Objects", 5)),
      m_TimeFrame(ReadPositiveFloat(c_FrenzyNode, "TimeFrame", 3.0f)),
      m_Duration(ReadPositiveFloat(c_FrenzyNode, "Duration", 5.0f))
{
}

void GameStarFrenzy::Start()
{
    EndChain();
    m_Achieved = false;
}

void GameStarFrenzy::Update(float dt)
{
    if (IsFrenzyRunning()) {
        m_FrenzyTimeLeft -= dt;
        // EndChain drops the chain below the object count, which is what stops the frenzy.
        if (m_FrenzyTimeLeft <= 0.0f) {
            EndChain();
        }
        return;
    }
    if (m_LastFind >= 0.0f && Now() - m_LastFind > m_TimeFrame) {
        EndChain();
    }
}

float GameStarFrenzy::GetProgress() const
{
    if (IsFrenzyRunning()) {
        return m_FrenzyTimeLeft / m_Duration;
    }
    const float share = static_cast<float>(m_Chain) / static_cast<float>(m_Objects);
    // With 5 objects, a chain of 2 and 1.5 s gone of a 3 s frame, progress is 0.4 × 0.5 = 0.2.
    return m_LastFind >= 0.0f ? share * (m_TimeFrame - (Now() - m_LastFind)) / m_TimeFrame : share;
}

void GameStarFrenzy::OnObjectFound(Location & /*location*/, LocObject & /*object*/)
{
    LevelGameState * level = FindRunningLevelState(GetGameState());
    if (IsFrenzyRunning()) {
        if (level) {
            ++level->frenzyFinds;
        }
    } else {
        const float now = Now();
        // The first find of a chain counts 0.
        if (m_LastFind < 0.0f || now - m_LastFind > m_TimeFrame) {
            m_Chain = 0;
        } else if (++m_Chain == m_Objects) {
            m_Achieved = true;
            m_FrenzyTimeLeft = m_Duration;
        }
        m_LastFind = now;
    }
    if (level) {
        level->currentChain = m_Chain;
    }
}

float GameStarFrenzy::Now() const
{
    return static_cast<float>(GetGameState().GetGameTime());
}

void GameStarFrenzy::EndChain()
{
    m_Chain = 0;
    m_LastFind = -1.0f;
}

} // namespace TarnelCore
