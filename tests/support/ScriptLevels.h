#pragma once

#include "support/FixtureGame.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn::test {

// A level of the level catalogue with its scripts and, when search ids are given (joined
// with ","), a word task of one search block over them; else no task.
struct ScriptLevel {
    std::string location;
    std::string name;
    std::string luaScript;
    std::string cheatLuaScript;
    std::string searchIds = {};
};

// The fixture game's level documents holding the levels, one location element each.
void SetScriptLevels(FixtureGame::Options & options, const std::vector<ScriptLevel> & levels);
// Makes the location current with the level as its current level.
void PlayScriptLevel(FixtureGame & game, const std::string & location, const std::string & level);
// A fixture game of the options with the levels, playing the level of the location on the
// location's screen.
std::unique_ptr<FixtureGame> StartScriptGame(FixtureGame::Options options, const std::vector<ScriptLevel> & levels,
                                             const std::string & location, const std::string & level);

} // namespace zyn::test
