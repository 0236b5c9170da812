/*
 * Writes the level catalogue documents of a fixture game from ScriptLevel records and starts a
 * game on one of them. SetScriptLevels replaces the options' level data and level text documents.
 * StartScriptGame applies SetScriptLevels, builds the FixtureGame, makes the chosen location and
 * level current through PlayScriptLevel, and then updates the location screen.
 */
#include "support/ScriptLevels.h"

#include "game/flow/GameState.h"
#include "game/locations/Location.h"

#include "support/LocationXml.h"

namespace zyn::test {

void SetScriptLevels(FixtureGame::Options & options, const std::vector<ScriptLevel> & levels)
{
    // Both documents are cleared first, so any levels already in the options are replaced rather
    // than appended to.
    options.levels.clear();
    options.levelTexts.clear();
    int index = 0;
    for (const ScriptLevel & level : levels) {
        // Elements are numbered from 1 (Location1, Location2, …). Each level gets its own element,
        // even when two levels share a location.
        const std::string element = "Location" + std::to_string(++index);
        XmlElementText data("Level");
        data.Key("LevelName", level.name).Key("LuaScript", level.luaScript);
        // The cheat script key is written only when a cheat script is given.
        if (!level.cheatLuaScript.empty()) {
            data.Key("CheatLuaScript", level.cheatLuaScript);
        }
        if (!level.searchIds.empty()) {
            data.Add(XmlElementText("HOTask")
                         .Key("TaskType", "wordtask")
                         .Add(XmlElementText("SearchTask1").Add(XmlElementText("SearchBlock").Key("SearchIds", level.searchIds))));
        }
        options.levels += XmlElementText(element).Key("LocationName", level.location).Add(data).Text();
        XmlElementText texts("Level");
        // The text document mirrors the task with an empty SearchTask1, and only for levels that
        // have search ids.
        if (!level.searchIds.empty()) {
            texts.Add(XmlElementText("HOTask").Add(XmlElementText("SearchTask1")));
        }
        options.levelTexts += XmlElementText(element).Add(texts).Text();
    }
}

void PlayScriptLevel(FixtureGame & game, const std::string & location, const std::string & level)
{
    game.State().SetCurrentLocation(location);
    game.State().GetCurrentLocation().GetGameState().SetCurrentLevel(level);
}

std::unique_ptr<FixtureGame> StartScriptGame(FixtureGame::Options options, const std::vector<ScriptLevel> & levels,
                                             const std::string & location, const std::string & level)
{
    SetScriptLevels(options, levels);
    auto game = std::make_unique<FixtureGame>(options);
    PlayScriptLevel(*game, location, level);
    // The screen is updated only after the level is current, so it shows that level.
    game->runner->UpdateLocationScreen(ProgressInfo::NoProgress());
    return game;
}

} // namespace zyn::test
