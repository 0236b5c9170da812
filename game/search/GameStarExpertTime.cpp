/*
 * Measures the level's play time against the expert time limit. Start copies that limit once from
 * the current location and task type. GetProgress and GetExpertSecondsLeft both subtract the
 * running level's play time from it, and count that play time as 0 when there is no current
 * location.
 */
#include "game/search/GameStarExpertTime.h"

#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/search/GameStarSupport.h"

namespace TarnelCore {

void GameStarExpertTime::Start()
{
    m_ExpertTime = GetStarTimeLimit(GetGameState());
}

float GameStarExpertTime::GetProgress() const
{
    if (GetGameState().HasLevelScriptOverride()) {
        return 0.0f;
    }
    const LevelGameState * level = FindRunningLevelState(GetGameState());
    const float left = m_ExpertTime - (level ? level->playTime : 0.0f);
    // For example, a 60 s limit with 45 s played leaves 15 s, which is a progress of 0.25; once
    // play time reaches the limit, progress stays 0.
    return left > 0.0f ? left / m_ExpertTime : 0.0f;
}

float GetExpertSecondsLeft(const GameState & gameState)
{
    const GameStarExpertTime * star = nullptr;
    for (const zyn::RefCounterPtr<GameStar> & candidate : gameState.GetStars()) {
        if ((star = dynamic_cast<const GameStarExpertTime *>(candidate.Get()))) {
            break;
        }
    }
    const float expert = star ? star->GetExpertTime() : GetStarTimeLimit(gameState);
    const LevelGameState * level = FindRunningLevelState(gameState);
    return expert - (level ? level->playTime : 0.0f);
}

} // namespace TarnelCore
