// Loads arbitrary bytes as the newest saved game "save1" of a small game (two boxes, four
// locations, levels with a snippet, three tools), the older generations missing. A damaged save must
// make the game restart with an Exception, never crash; whatever loads or restarts must be
// a sound state (collected trophies included), and its own save must load again.
#include "FuzzDataFolder.h"
#include "FuzzSupport.h"

#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "game/flow/GameState.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Entry(const std::string & name, const std::string & children = std::string())
{
    return "<Location><Name>" + name + "</Name><Source>pic_" + name + "</Source>" + children + "</Location>";
}

void WriteGame()
{
    fuzz::WriteDataFile("xml/locations.xml", "<Locations><StartLocation>forest</StartLocation>" +
                                                 Entry("forest", Entry("glade") + Entry("creek")) +
                                                 Entry("harbour", Entry("pier")) + "</Locations>");
    for (const char * name : {"forest", "glade", "creek", "harbour"}) {
        fuzz::WriteDataFile(std::string("xml/locations/") + name + ".xml",
                            "<Location><Group><Type>Folder</Type><Name>" + std::string(name) + "</Name></Group></Location>");
        // Pictures of the standard size: no side stripes.
        fuzz::WriteDataFile(std::string("xml/locations/") + name + "_settings.xml",
                            "<Settings><OriginalDimensions>1360, 800</OriginalDimensions></Settings>");
    }
    fuzz::WriteDataFile("xml/levels.xml", "<Levels><Location><LocationName>glade</LocationName>"
                                          "<Level1><LevelName>~init</LevelName></Level1>"
                                          "<Level2><LevelName>talk</LevelName><LuaScript>--[[snippet wave\n"
                                          "Wave()\n]]</LuaScript></Level2></Location></Levels>");
    fuzz::WriteDataFile("xml/text_levels.xml", "<Levels><Location><Level1/><Level2/></Location></Levels>");
    fuzz::WriteDataFile("xml/project.xml", "<project><Tools><tool_1><InitialAmount>2</InitialAmount></tool_1>"
                                           "<tool_5><BlockedBy>tool_1</BlockedBy></tool_5><tool_7/></Tools></project>");
}

TarnelCore::GameState & Game()
{
    static TarnelCore::GameState & s_Game = []() -> TarnelCore::GameState & {
        zyn::ApplicationDataStorage::Instance().SetCustomLocation(zyn::fuzz::ScratchFolder::Path());
        WriteGame();
        auto * game = new TarnelCore::GameState(zyn::ProgressInfo::NoProgress());
        game->AddRef();
        return *game;
    }();
    return s_Game;
}

// What any loaded or restarted game must hold.
void CheckSound(TarnelCore::GameState & game)
{
    if (!std::isfinite(game.GetGameTime()) || game.GetGameTime() < 0.0 || game.GetCoinBalance() < 0) {
        std::abort();
    }
    // Tools come only from the table.
    if (game.GetToolManager().GetToolAmount("Hint") != 0) {
        std::abort();
    }
    const auto found = game.GetLocationManager().FindLocation(game.GetCurrentLocationName());
    if (found && &game.GetCurrentLocation() != found.Get()) {
        std::abort();
    }
    // Collected trophies are ids, each once.
    const std::vector<std::string> & trophies = game.GetTrophyList().GetCollectedTrophies();
    if (std::count(trophies.begin(), trophies.end(), std::string()) != 0 ||
        std::set<std::string>(trophies.begin(), trophies.end()).size() != trophies.size()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::QuietLog();
    TarnelCore::GameState & game = Game();
    zyn::PlayerDataStorage & storage = zyn::ActivePlayerDataStorage();
    zyn::FileSystem::Instance().CreateFolder(storage.GetDataDirectory());
    for (const char * name : {"save2", "save3"}) {
        storage.Remove(name);
    }
    std::ofstream(storage.GetDataFilePath("save1"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));

    try {
        game.LoadGameState();
    } catch (const zyn::Exception &) {
    }
    CheckSound(game);
    std::string script;
    game.GetCallbackSnippetScript("wave", script);

    // What the game writes, it reads.
    game.SaveGameState();
    try {
        game.LoadGameStateImpl("save1", storage);
    } catch (const zyn::Exception &) {
        std::abort();
    }
    CheckSound(game);
    return 0;
}
