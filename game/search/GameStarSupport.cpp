#include "game/search/GameStarSupport.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/XmlValue.h"
#include "game/flow/GameState.h"
#include "game/locations/Location.h"
#include "game/locations/LocationSettings.h"

#include <cmath>

namespace TarnelCore {
namespace {

constexpr int c_DefaultTimeLimit = 60;

template <class T>
T WarnNotPositive(const std::string & node, const std::string & key, T value, T defaultValue)
{
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning, node + "/" + key + " is " + zyn::ToXml(value) +
                                                             ", not a value above 0; " + zyn::ToXml(defaultValue) +
                                                             " is used.");
    return defaultValue;
}

} // namespace

int GetLevelTimeLimit(const Location & location, int taskType)
{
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
    const int seconds = GetLevelTimeLimit(*location, gameState.GetCurrentTaskType());
    if (seconds > 0) {
        return static_cast<float>(seconds);
    }
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                              "project/GameParameters/LevelExpirationTime gives " + location->GetName() + " " +
                                  zyn::ToXml(seconds) + " seconds, not a time above 0; 60 is used.");
    return static_cast<float>(c_DefaultTimeLimit);
}

LevelGameState * FindRunningLevelState(const GameState & gameState)
{
    Location * location = gameState.FindCurrentLocation();
    return location ? &location->GetGameState().GetCurrentLevelGameState() : nullptr;
}

float ReadPositiveFloat(const std::string & node, const std::string & key, float defaultValue)
{
    const float value = zyn::EasySettings(node)->GetFloat(key, defaultValue);
    return std::isfinite(value) && value > 0.0f ? value : WarnNotPositive(node, key, value, defaultValue);
}

int ReadPositiveInt(const std::string & node, const std::string & key, int defaultValue)
{
    const int value = zyn::EasySettings(node)->GetInt(key, defaultValue);
    return value > 0 ? value : WarnNotPositive(node, key, value, defaultValue);
}

} // namespace TarnelCore
