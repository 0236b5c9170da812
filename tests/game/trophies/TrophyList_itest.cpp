/*
 * Writes a real saved game and reads it back with outside tools, xmllint for the trophy text and
 * Python for a hand edit. It checks the CollectedTrophies text on disk and that an edited text
 * loads.
 */
#include "game/flow/GameState.h"

#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"

#include "support/GameStateFixture.h"
#include "support/OutsideTools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;

class TrophyListFilesTest : public ::testing::Test, public zyn::test::GameStateFixture {
protected:
    // Compression is turned off so the outside tools can read the save as plain XML.
    TrophyListFilesTest() { zyn::PlayerManager::Instance().SetDataCompression(false); }

    std::string SavePath() const { return zyn::ActivePlayerDataStorage().GetDataFilePath("save1"); }
    // The collected trophies as xmllint reads them from the saved game.
    std::string SavedTrophies() const
    {
        std::string text = zyn::test::StandardOutput(
            "xmllint --xpath 'string(//GameState/Trophies/CollectedTrophies)' " + zyn::test::QuoteForShell(SavePath()));
        // Drops the trailing newlines of the command output; a text of newlines only becomes
        // empty.
        text.erase(text.find_last_not_of('\n') + 1);
        return text;
    }
};

TEST_F(TrophyListFilesTest, TheSavedGameHoldsTheCollectedIdsAndAHandEditedListLoads)
{
    GameState & game = Build();
    for (const char * id : {"a", "b", "c"}) {
        game.GetTrophyList().CollectTrophy(id);
    }
    game.SaveGameState();
    EXPECT_EQ(SavedTrophies(), "a,b,c");

    // Rewrites a,b,c as a, b,,a on disk. Loading trims blanks and drops the empty piece and the
    // repeat, leaving a and b.
    const std::string edit = "import sys; p = sys.argv[1]; t = open(p).read(); "
                             "open(p, 'w').write(t.replace('>a,b,c<', '>a, b,,a<'))";
    ASSERT_EQ(zyn::test::RunPython(edit, {SavePath()}), 0);
    EXPECT_EQ(SavedTrophies(), "a, b,,a");
    game.GetTrophyList().ResetTrophies();
    game.LoadGameState();
    EXPECT_THAT(game.GetTrophyList().GetCollectedTrophies(), ElementsAre("a", "b"));
}

} // namespace
} // namespace TarnelCore
