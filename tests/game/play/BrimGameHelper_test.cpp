/*
 * Tests the level helper against a fixture game. The object counts of the word-list and
 * picture-list modes are read from "DefaultSearchObjectsAmount". A level is made for the current
 * mode the first time it is played in a location, and later plays reuse it. A resumed play keeps
 * its level only while the mode is unchanged. A skip moves to the next location of the box.
 */
#include "game/play/BrimGameHelper.h"

#include "game/flow/GameState.h"
#include "game/flow/LevelScript.h"
#include "game/locations/Location.h"
#include "game/search/SearchPoolHOTask.h"
#include "game/ui/LevelSolvedPopup.h"

#include "support/FixtureGame.h"

#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

using zyn::test::FixtureGame;

// Options that differ from the fixture's defaults only in the game parameters text.
FixtureGame::Options WithParameters(const std::string & parameters)
{
    FixtureGame::Options options;
    options.gameParameters = parameters;
    return options;
}

TEST(BrimGameHelperTest, TheObjectCountsOfBothModesComeFromOneList)
{
    struct Case {
        const char * amount;
        int wordList;
        int pictureList;
    };
    // A list that does not read whole is named and not read.
    const Case cases[] = {{"15,25", 15, 25}, {"15", 15, 15}, {"15,", 20, 20}, {"x,12", 20, 20}, {"", 20, 20}};
    for (const Case & c : cases) {
        // The fixture's own "3" comes after the case's and is not read.
        FixtureGame game(WithParameters(std::string("<DefaultSearchObjectsAmount>") + c.amount +
                                        "</DefaultSearchObjectsAmount>"));
        // The case's text is streamed into the failure message so a failing row can be told apart
        // from the others.
        EXPECT_EQ(game.helper->GetWordListObjectCount(), c.wordList) << c.amount;
        EXPECT_EQ(game.helper->GetPictureListObjectCount(), c.pictureList) << c.amount;
    }
}

// Levels that the player leaves at once with a code of the test's choice. A picture-list
// level of the fixture has no pictures to find: its task is solved as the level's script
// starts it, and the player then chooses the level choice in the level-solved popup.
class LevelFlowTest : public ::testing::Test {
protected:
    // Each frame first answers an open level-solved popup with "ChooseLevel". Only when no popup
    // is active does it end the game screen's loop with the code chosen by Play.
    LevelFlowTest() : game(FixtureGame::Options())
    {
        game.State().SetCurrentLocation("room1");
        game.onFrame = [this](FixtureGame &) {
            LevelSolvedPopup * popup = game.LevelSolved();
            if (popup->IsActive()) {
                popup->QuitScreenLoop(zyn::ModalResult("ChooseLevel"));
                return;
            }
            game.gameScreen->EndLoop(exitCode, std::string());
        };
    }

    // Sets the code that the frame hook ends the loop with, then returns what PlayLevel reports
    // for that loop.
    int Play(int code, bool resume = false)
    {
        exitCode = code;
        return game.helper->PlayLevel(resume);
    }
    // Counts the levels the level manager holds for one location, or gives 0 when the location has
    // none.
    std::size_t LevelCount(const std::string & location) const
    {
        const auto & locations = game.State().GetLevelManager().GetLocations();
        const auto found = locations.find(location);
        return found == locations.end() ? 0 : found->second.size();
    }

    FixtureGame game;
    int exitCode = LoopChooseLevel;
};

TEST_F(LevelFlowTest, AModeLevelIsMadeOnItsFirstPlayAndReused)
{
    EXPECT_EQ(Play(LoopChooseLevel), LoopChooseLevel);
    LevelScript * made = game.helper->GetLevelScript();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "WordListLevel");
    // The made script starts the in-game music and then runs the task. Its pool total of 3 comes
    // from the fixture's own object amount.
    EXPECT_EQ(made->GetLuaScript(), "CadiMusic( \"ingame\" )\nRunHOTask()");
    auto & task = dynamic_cast<SearchPoolHOTask &>(*made->GetTask());
    EXPECT_EQ(task.GetTaskType(), HOTask::WordList);
    EXPECT_EQ(task.GetPool().totalCount, 3);
    EXPECT_TRUE(task.GetPool().blocks.empty());
    EXPECT_EQ(game.State().GetCurrentLocation().GetGameState().GetCurrentLevel(), "WordListLevel");

    // A second play with another exit code gets the same script object, so the location still
    // holds one level.
    EXPECT_EQ(Play(LoopChooseBox), LoopChooseBox);
    EXPECT_EQ(game.helper->GetLevelScript(), made);
    EXPECT_EQ(LevelCount("room1"), 1u);

    // Changing the mode makes a second level in the same location instead of reusing the word-list
    // one, so the count becomes 2.
    game.State().SetCurrentTaskType(HOTask::PictureList);
    EXPECT_EQ(Play(LoopChooseLevel), LoopChooseLevel);
    EXPECT_EQ(game.helper->GetLevelScript()->GetName(), "PictureListLevel");
    EXPECT_EQ(game.helper->GetLevelScript()->GetTask()->GetTaskType(), HOTask::PictureList);
    EXPECT_EQ(LevelCount("room1"), 2u);
}

TEST_F(LevelFlowTest, AResumedLevelKeepsItsLevelWhileTheModeIsTheSame)
{
    Play(LoopSettings);
    LevelScript * played = game.helper->GetLevelScript();
    // Resuming in the same mode returns the very same script pointer. After the mode changes, even
    // a resume gets a different level.
    EXPECT_EQ(Play(LoopInstructions, true), LoopInstructions);
    EXPECT_EQ(game.helper->GetLevelScript(), played);

    game.State().SetCurrentTaskType(HOTask::PictureList);
    Play(LoopChooseLevel, true);
    EXPECT_NE(game.helper->GetLevelScript(), played);
}

TEST_F(LevelFlowTest, ASkipMovesOnWithinTheBoxAndLeavesItsLastLevelForTheLevelChoice)
{
    // The first skip reports LoopNone, enables room2 and leaves no level script. The second skip
    // starts in room2, the last room of the box, so it stays there and reports LoopChooseLevel.
    EXPECT_EQ(Play(LoopSkipLevel), LoopNone);
    EXPECT_EQ(game.State().GetCurrentLocationName(), "room2");
    EXPECT_TRUE(game.State().GetCurrentLocation().GetGameState().IsEnabled());
    EXPECT_EQ(game.helper->GetLevelScript(), nullptr);

    EXPECT_EQ(Play(LoopSkipLevel), LoopChooseLevel);
    EXPECT_EQ(game.State().GetCurrentLocationName(), "room2");
}

} // namespace
} // namespace TarnelCore
