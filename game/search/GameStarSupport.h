#pragma once

#include <string>

namespace TarnelCore {

class GameState;
class LevelGameState;
class Location;

// What the star goals and the score share about the level being played.

// The seconds that the location's settings allow the task type; 60 when they give none.
int GetLevelTimeLimit(const Location & location, int taskType);
// The limit of the current location and task type, for the goals that divide by it: 60
// without a location.
float GetStarTimeLimit(const GameState & gameState);
// The record of the current location's current level; null without a current location.
LevelGameState * FindRunningLevelState(const GameState & gameState);
// Settings of the node that the goals divide by: a value that is not above 0 (or not a
// number) gives the default. The settings' check names such a value with its file and line,
// in the words of its limit, which say that default.
float ReadPositiveFloat(const std::string & node, const std::string & key, float defaultValue);
int ReadPositiveInt(const std::string & node, const std::string & key, int defaultValue);

} // namespace TarnelCore
