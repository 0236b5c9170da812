/*
 * Provides the lookups the star goals share: the time limit of the current location and task type,
 * and the record of the running level. It also reads settings values and guards them against zero,
 * negative or non-finite entries by falling back to the given defaults.
 */
#include "game/search/GameStarSupport.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "game/flow/GameState.h"
#include "game/locations/Location.h"
#include "game/locations/LocationSettings.h"

#include <cmath>

namespace TarnelCore {
namespace {

constexpr int c_DefaultTimeLimit = 60;

} // namespace

int GetLevelTimeLimit(const Location & location, int taskType)
{
    // Starts at 60, so that value is returned whenever the settings call leaves seconds unchanged.
    int seconds = c_DefaultTimeLimit;
    location.GetSettings().GetLevelExpirationTime(taskType, seconds);
    return seconds;
}

float GetStarTimeLimit(const GameState & gameState)
{
    const Location * location = gameState.FindCurrentLocation();
    if (!location) {
        return static_cast<float>(c_DefaultTimeLimit);
    }
    return static_cast<float>(GetLevelTimeLimit(*location, gameState.GetCurrentTaskType()));
}

LevelGameState * FindRunningLevelState(const GameState & gameState)
{
    Location * location = gameState.FindCurrentLocation();
    return location ? &location->GetGameState().GetCurrentLevelGameState() : nullptr;
}

float ReadPositiveFloat(const std::string & node, const std::string & key, float defaultValue)
{
    const float value = zyn::EasySettings(node)->GetFloat(key, defaultValue);
    // isfinite rejects NaN and infinity; a stored value of -2 or 0 likewise yields defaultValue.
    return std::isfinite(value) && value > 0.0f ? value : defaultValue;
}

int ReadPositiveInt(const std::string & node, const std::string & key, int defaultValue)
{
    const int value = zyn::EasySettings(node)->GetInt(key, defaultValue);
    return value > 0 ? value : defaultValue;
}

} // namespace TarnelCore
