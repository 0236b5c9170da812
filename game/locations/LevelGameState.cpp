#include "game/locations/LevelGameState.h"

#include "engine/runtime/DataLimits.h"
#include "engine/runtime/XmlValue.h"

namespace TarnelCore {
namespace {

// A result of the saved game as its row says it is used: a score or stars outside it are cut
// to it, so that a level solved stays solved.
double Saved(const zyn::XmlNode & node, const char * key)
{
    return zyn::DataLimits::ReadSaved(node, key, zyn::DataLimits::c_SavedGame, key, 0);
}

} // namespace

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
    bestScore = static_cast<std::int32_t>(Saved(node, "BestScore"));
    numberOfStars = static_cast<std::int32_t>(Saved(node, "NumberOfStars"));
    solved = bestScore != 0 || numberOfStars != 0;
}

} // namespace TarnelCore
