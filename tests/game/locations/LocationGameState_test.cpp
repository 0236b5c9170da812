/*
 * Checks LocationGameState, the per-location progress that Location::GetGameState returns. Save
 * writes the current level, the level states and the enabled flag into an XML node, and Load
 * replaces the whole state from such a node. ResetRun and ResetGameState clear run data while
 * keeping or dropping the results. The fixture builds a real one-object room from written
 * documents, and Saved compares saves of parsed elements so that both sides share one formatting.
 */
#include "engine/runtime/XmlNode.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"

#include "support/LocationData.h"
#include "support/TestLocObjects.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;

class LocationGameStateTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the data folder exists before the vocabulary's
    // constructor runs.
    LocationGameStateTest() : vocabulary(new LocVocabulary)
    {
        data.WriteDescription("room", LayerXml("Folder", "room").Add(LayerXml("SearchObject", "cup")));
        data.WriteSettings("room", "<OriginalDimensions>1360, 800</OriginalDimensions>");
        // The room is made only after its description and settings are written, with the test
        // object factory.
        room = new Location("room", *vocabulary, zyn::test::TestLocObjectFactory());
    }

    LocationGameState & State() { return room->GetGameState(); }

    std::string Saved()
    {
        // Save fills an existing element; here it is an empty Loc_room.
        const RefCounterPtr<zyn::XmlNode> node = zyn::test::ParseXml("<Loc_room/>");
        State().Save(*node);
        return zyn::test::SaveXml(*node);
    }

    zyn::test::LocationDataFolder data;
    RefCounterPtr<LocVocabulary> vocabulary;
    RefCounterPtr<Location> room;
};

TEST_F(LocationGameStateTest, SaveWritesLevelsInNameOrder)
{
    // An empty state still writes empty CurrentLevel and LevelStates elements but no IsEnabled.
    EXPECT_EQ(Saved(), zyn::test::SaveXml(*zyn::test::ParseXml(
                           "<Loc_room><CurrentLevel/><LevelStates/></Loc_room>")));

    State().SetCurrentLevel("WordListLevel");
    State().SetEnabled(true);
    State().GetLevelGameState("WordListLevel").bestScore = 1200;
    State().GetLevelGameState("WordListLevel").numberOfStars = 2;
    State().GetLevelGameState("WordListLevel").playTime = 40.0f;
    // Calling GetLevelGameState with a new name creates that level's entry with default values.
    State().GetLevelGameState("PictureListLevel").numberOfStars = 3;
    // Levels are written sorted by name, so PictureListLevel comes first although it was created
    // second; playTime is not written, and IsEnabled comes last.
    const std::string expected =
        "<Loc_room><CurrentLevel>WordListLevel</CurrentLevel><LevelStates>"
        "<Level><LevelName>PictureListLevel</LevelName><BestScore>0</BestScore><NumberOfStars>3</NumberOfStars></Level>"
        "<Level><LevelName>WordListLevel</LevelName><BestScore>1200</BestScore><NumberOfStars>2</NumberOfStars></Level>"
        "</LevelStates><IsEnabled>true</IsEnabled></Loc_room>";
    const std::string saved = Saved();
    EXPECT_EQ(saved, zyn::test::SaveXml(*zyn::test::ParseXml(expected)));

    // Loading it back, over other content, gives the same element again.
    State().SetEnabled(false);
    State().GetLevelGameState("Other");
    State().SetExitBlock("door", "hall");
    // Load replaces the whole state: the entry "Other" and the exit block are gone, and the
    // enabled flag comes back from the element.
    State().Load(*zyn::test::ParseXml(saved));
    EXPECT_EQ(Saved(), saved);
    EXPECT_FALSE(State().IsExitBlocked());
    EXPECT_EQ(State().GetAllowedExit(), "");
    // solved is not in the saved element; after loading, it is true for the level with three
    // stars.
    EXPECT_TRUE(State().GetLevelGameState("PictureListLevel").solved);
    // playTime is not saved, so it reloads as 0.
    EXPECT_EQ(State().GetLevelGameState("WordListLevel").playTime, 0.0f);
}

TEST_F(LocationGameStateTest, LoadReadsDefaultsAndLaterDuplicates)
{
    State().SetEnabled(true);
    State().Load(*zyn::test::ParseXml(
        "<Loc_room><LevelStates><Level><LevelName>a</LevelName><BestScore>5</BestScore></Level>"
        "<Level><LevelName>a</LevelName><BestScore>0</BestScore><NumberOfStars>3</NumberOfStars></Level>"
        "<Level><LevelName>b</LevelName><BestScore>x</BestScore><NumberOfStars>99999999999</NumberOfStars></Level>"
        "</LevelStates><IsEnabled>True</IsEnabled></Loc_room>"));
    // Three Level elements give two entries: an entry with a repeated name is taken from the later
    // element, so "a" has score 0 and 3 stars.
    ASSERT_EQ(State().GetLevelStates().size(), 2u);
    const LevelGameState & a = *State().GetLevelStates().at("a");
    EXPECT_EQ(a.bestScore, 0);
    EXPECT_EQ(a.numberOfStars, 3);
    EXPECT_TRUE(a.solved);
    // Stars beyond their row are cut to it: the level stays solved with every star.
    EXPECT_TRUE(State().GetLevelStates().at("b")->solved);
    EXPECT_EQ(State().GetLevelStates().at("b")->numberOfStars, 3);
    // The unreadable BestScore "x" loads as 0.
    EXPECT_EQ(State().GetLevelStates().at("b")->bestScore, 0);
    // The enabled flag reads "True" with a capital letter as true.
    EXPECT_TRUE(State().IsEnabled());

    // Children missing from the element are not kept from before: the enabled flag becomes false
    // and the levels are cleared.
    State().Load(*zyn::test::ParseXml("<Loc_room/>"));
    EXPECT_FALSE(State().IsEnabled());
    EXPECT_TRUE(State().GetLevelStates().empty());

    // A Level without LevelName throws, and the message gives the node path.
    EXPECT_EQ(zyn::test::ThrownMessage([this] {
                  State().Load(*zyn::test::ParseXml("<Loc_room><LevelStates><Level><BestScore>1</BestScore></Level>"
                                                    "</LevelStates></Loc_room>"));
              }),
              "XML node error: Loc_room/LevelStates/Level. Missing or invalid child: LevelName");
}

TEST_F(LocationGameStateTest, ResetRunKeepsTheResults)
{
    LevelGameState & level = State().GetLevelGameState("WordListLevel");
    level.scriptCheckpoint = 4;
    level.searchList = {SearchId::FromTextId("cup")};
    level.taskSelection = {0, 2};
    level.playTime = 12.5f;
    level.bestScore = 900;
    level.numberOfStars = 2;
    level.trophies = level.specialFinds = level.frenzyFinds = level.currentChain = 1;
    level.solved = true;
    level.timeLeft = level.timeLimit = level.objectScore = level.timeScore = 7;
    level.starScore = level.achievementScore = 7;
    level.starReached = {true, true, true};
    // ResetRun clears the run's fields but keeps taskSelection, bestScore, numberOfStars and
    // solved.
    level.ResetRun();
    EXPECT_EQ(level.scriptCheckpoint, 0);
    EXPECT_TRUE(level.searchList.empty());
    EXPECT_EQ(level.taskSelection, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(level.playTime, 0.0f);
    EXPECT_EQ(level.bestScore, 900);
    EXPECT_EQ(level.numberOfStars, 2);
    EXPECT_TRUE(level.solved);
    EXPECT_EQ(level.trophies + level.specialFinds + level.frenzyFinds + level.currentChain, 0);
    EXPECT_EQ(level.timeLeft + level.timeLimit + level.objectScore + level.timeScore + level.starScore +
                  level.achievementScore,
              0);
    EXPECT_EQ(level.starReached, (std::array<bool, 3>{false, false, false}));
    // The entry is reset in place; the map still holds the same object.
    EXPECT_EQ(&State().GetLevelGameState("WordListLevel"), &level);
}

TEST_F(LocationGameStateTest, ResetGameStateResetsObjectsAndOptionallyLevels)
{
    // The first object of the first level folder is the room's only object, "cup".
    LocObject & cup = *room->GetLevelFolders()[0]->GetObjects()[0];
    cup.GetGameState().SetFound(true, false, std::string());
    State().SetSearchInProgress(true);
    State().SetExitBlock("door", "hall");
    State().SetCurrentLevel("WordListLevel");
    State().SetEnabled(true);
    State().GetLevelGameState("WordListLevel").bestScore = 10;

    // With false, the reset clears the objects' found flags, the search and the exit block, but
    // keeps the current level, the level states and the enabled flag.
    State().ResetGameState(false);
    EXPECT_FALSE(cup.GetGameState().IsFound());
    EXPECT_FALSE(State().IsSearchInProgress());
    EXPECT_FALSE(State().IsExitBlocked());
    EXPECT_EQ(State().GetExitBlockArgument(), "");
    EXPECT_EQ(State().GetCurrentLevel(), "WordListLevel");
    EXPECT_EQ(State().GetLevelStates().size(), 1u);
    EXPECT_TRUE(State().IsEnabled());

    // With true, the current level and all level states go too; the enabled flag survives both
    // resets.
    State().ResetGameState(true);
    EXPECT_EQ(State().GetCurrentLevel(), "");
    EXPECT_TRUE(State().GetLevelStates().empty());
    EXPECT_TRUE(State().IsEnabled());
}

} // namespace
} // namespace TarnelCore
