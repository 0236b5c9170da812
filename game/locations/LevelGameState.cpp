#include "game/locations/LevelGameState.h"

#include "engine/runtime/XmlValue.h"

namespace TarnelCore {

void LevelGameState::ResetRun()
{
    LevelGameState fresh;
    fresh.taskSelection.swap(taskSelection);
    fresh.bestScore = bestScore;
    fresh.numberOfStars = numberOfStars;
    fresh.solved = solved;
    *this = fresh;
}

void LevelGameState::Save(zyn::XmlNode & node) const
{
    node.SetValue("BestScore", bestScore);
    node.SetValue("NumberOfStars", numberOfStars);
}

void LevelGameState::Load(const zyn::XmlNode & node)
{
    searchList.clear();
    bestScore = node.GetValue("BestScore", 0);
    numberOfStars = node.GetValue("NumberOfStars", 0);
    solved = bestScore != 0 || numberOfStars != 0;
}

} // namespace TarnelCore
