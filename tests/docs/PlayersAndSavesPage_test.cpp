// The players page, docs/players-and-saves.md, against the engine: the files its folder
// example lists are the ones a player with a saved game has.
#include "engine/resources/players/Player.h"
#include "engine/resources/players/PlayerDataWriter.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/GuidFactory.h"
#include "game/flow/GameState.h"

#include "support/DocsPage.h"
#include "support/GameStateFixture.h"
#include "support/TextLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::Contains;

TEST(PlayersAndSavesPageTest, APlayerWithTwoSavesHasTheFilesThatThePageLists)
{
    const std::vector<std::string> blocks = zyn::test::DocsPage("players-and-saves.md").Blocks("text");
    ASSERT_EQ(blocks.size(), 1u);

    zyn::test::GameStateFixture fixture;
    GameState & state = fixture.Build();
    zyn::PlayerManager & players = zyn::PlayerManager::Instance();
    zyn::RefCounterPtr<zyn::Player> anna;
    players.CreateNewPlayer("Anna", anna);
    players.SetActivePlayer(*anna);
    zyn::PlayerDataWriter settings(anna->DataStorage(), "framework");
    settings.Xml().SetString("Language", "EN");
    settings.Save();
    state.SaveGameState();
    state.SaveGameState();

    // The files under the user data folder, the player's folder written PLAYER.
    const std::filesystem::path userData = players.GetDataDirectory();
    const std::string id = zyn::GuidFactory::Instance().GuidToString(anna->GetId());
    std::set<std::string> files;
    for (const auto & entry : std::filesystem::recursive_directory_iterator(userData)) {
        std::string relative = "UserData/" + entry.path().lexically_relative(userData).generic_string();
        if (relative.compare(9, id.size(), id) == 0) {
            relative.replace(9, id.size(), "PLAYER");
        }
        files.insert(relative);
    }
    // The log folders appear only in runs with the debug log; the fixture runs without.
    for (const std::string & line : zyn::test::TextLines(blocks[0])) {
        if (line.compare(0, 9, "UserData/") == 0) {
            EXPECT_THAT(files, Contains(line));
        }
    }
    EXPECT_EQ(files.count("UserData/PLAYER/save3.dat"), 0u) << "two saves make two generations";
}

} // namespace
} // namespace TarnelCore
