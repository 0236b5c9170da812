/*
 * Tests the game runner on a fixture game whose window is faked and whose frames can be scripted
 * through onFrame. Run returns 0 when the window closes and 10 when the game goes to the main
 * menu. Saves are checked by reading "GameTime" back from "save1" in the active player storage.
 * The tests cover saving on window suspension, custom window messages, game over, auto-save
 * intervals read as minutes, a frame-rate check that turns effects off, and a failed save being
 * reported.
 */
#include "game/play/GameRunner.h"

#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/runtime/XmlNode.h"
#include "game/flow/GameState.h"
#include "game/play/GameScreen.h"

#include "support/FixtureGame.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::Contains;
using ::testing::Pair;
using zyn::test::FixtureGame;

// The game time stands still unless a test adds to it: frames take no time.
FixtureGame::Options StillTime(const std::string & parameters = std::string())
{
    FixtureGame::Options options;
    // With a frame time of zero, game time moves only through AddGameTime, so each test knows the
    // exact seconds that get saved.
    options.frameTime = 0.0f;
    options.gameParameters = parameters;
    return options;
}

// The "GameTime" of "save1", "-" when there is none.
std::string SavedGameTime()
{
    // Reads straight from the active player storage, so the result shows what actually reached
    // disk rather than what the game state holds. "?" means the save exists but has no "GameTime".
    zyn::PlayerDataStorage & storage = zyn::ActivePlayerDataStorage();
    if (!storage.IsExist("save1")) {
        return "-";
    }
    zyn::RefCounterPtr<zyn::XmlNode> root;
    storage.Load("save1", root);
    return root->GetString("GameTime", "?");
}

class GameRunnerTest : public ::testing::Test {
protected:
    // The defaults keep time still; AutoSaveTest passes the same options with an auto-save setting
    // added.
    explicit GameRunnerTest(const FixtureGame::Options & options = StillTime()) : game(options)
    {
        game.State().SetCurrentLocation("room1");
    }

    GameState & State() const { return game.State(); }
    zyn::test::FakeWindow & Window() const { return *game.fake->window; }
    // Stops the game as closing the window does.
    void CloseWindow() const { game.context->QuitGameLoop(); }

    FixtureGame game;
};

TEST_F(GameRunnerTest, ASuspensionSavesOnlyPastTenSecondsOfUnsavedPlayAndPlayGoesOn)
{
    int frame = 0;
    std::string resultAtTen;
    std::string savedAfterSuspension;
    game.onFrame = [&](FixtureGame &) {
        ++frame;
        if (frame == 1) {
            State().SaveGameState();
            State().AddGameTime(10.0f);
            Window().SetSuspended(true);
            Window().SetSuspended(false);
            // At this point the save at time 0 is followed by exactly 10 unsaved seconds, and the
            // suspension does not save, so this reads "0 0". The next 0.5 seconds pass the
            // threshold, and by the third frame the save holds "10.5".
            resultAtTen = std::to_string(game.gameScreen->GetLoopResult()) + " " + SavedGameTime();
            State().AddGameTime(0.5f);
            Window().SetSuspended(true);
            Window().SetSuspended(false);
        } else if (frame == 3) {
            savedAfterSuspension = SavedGameTime();
            CloseWindow();
        }
    };

    EXPECT_EQ(game.runner->Run(), 0);
    EXPECT_EQ(resultAtTen, "0 0");
    EXPECT_EQ(savedAfterSuspension, "10.5");
    EXPECT_FALSE(game.runner->IsRunning());
}

TEST_F(GameRunnerTest, ASuspensionWhileNoLevelRunsDoesNothing)
{
    // Run is never called, so no level is running: 20 unsaved seconds and a suspension neither
    // request a save nor write one.
    State().AddGameTime(20.0f);
    Window().SetSuspended(true);
    Window().SetSuspended(false);
    EXPECT_FALSE(State().IsSaveRequested());
    EXPECT_EQ(SavedGameTime(), "-");
}

TEST_F(GameRunnerTest, ThePortalsNotificationAsksForTheMainMenu)
{
    game.onFrame = [this](FixtureGame &) {
        // An unrelated message is ignored; only the main-menu notification ends the run, with 10.
        Window().FireCustomMessage("other");
        Window().FireCustomMessage(GameRunner::c_MainMenuNotification);
    };
    EXPECT_EQ(game.runner->Run(), 10);
}

TEST_F(GameRunnerTest, ClosingTheWindowReturnsZeroAfterSaving)
{
    game.onFrame = [this](FixtureGame &) {
        // Two seconds of play and then a close give a result of 0 and a save holding "2".
        State().AddGameTime(2.0f);
        CloseWindow();
    };
    EXPECT_EQ(game.runner->Run(), 0);
    EXPECT_EQ(SavedGameTime(), "2");
}

TEST_F(GameRunnerTest, GameOverRestartsTheGameForTheMainMenu)
{
    zyn::test::LogCapture log;
    // After game over the run returns 10 and the current location is back at "box1".
    game.onFrame = [this](FixtureGame &) { game.runner->GameOver(); };
    EXPECT_EQ(game.runner->Run(), 10);
    EXPECT_EQ(State().GetCurrentLocationName(), "box1");
    EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Info, "LogEvent: 'Game over'")));
}

// F8 ends location loops; the level goes on in a new pass, which saves once the interval has
// passed.
class AutoSaveTest : public GameRunnerTest {
protected:
    // The setting is in minutes: 0.5 gives the 30-second interval checked below, and without it
    // the interval is 300 seconds.
    AutoSaveTest() : GameRunnerTest(StillTime("<AutoSaveTime_PC>0.5</AutoSaveTime_PC>")) {}
};

TEST_F(AutoSaveTest, HalfAMinuteOfGameTimeSavesAtTheNextPass)
{
    EXPECT_DOUBLE_EQ(game.runner->GetAutoSaveInterval(), 30.0);
    int frame = 0;
    std::vector<std::string> saved;
    game.onFrame = [&](FixtureGame &) {
        // Pass one saves at 0 and adds 29.5 seconds, which is under the interval, so pass two
        // still reads "0". Another 0.5 seconds reach 30, so the third pass reads "30".
        switch (++frame) {
        case 1:
            State().SaveGameState();
            State().AddGameTime(29.5f);
            game.gameScreen->EndLoop(LoopRerunLevel, std::string());
            break;
        case 2:
            saved.push_back(SavedGameTime());
            State().AddGameTime(0.5f);
            game.gameScreen->EndLoop(LoopRerunLevel, std::string());
            break;
        default:
            saved.push_back(SavedGameTime());
            CloseWindow();
        }
    };
    EXPECT_EQ(game.runner->Run(), 0);
    EXPECT_THAT(saved, ::testing::ElementsAre("0", "30"));
}

// With "CheckFrameRate" set, a location screen that measured its frame rate at or below 15 per
// second for 30 seconds or more (the defaults) turns the effects off once, after the loop.
TEST(GameRunnerFrameRateTest, ALowFrameRateMeasuredLongEnoughTurnsTheEffectsOffOnce)
{
    struct Case {
        const char * name;
        bool flag;
        double frameSeconds;
        int frames;
        // The frame after which a first pass ends with F8; 0 for a single pass.
        int passEnd;
        bool low;
    };
    // 320 frames of 0.1 seconds make 32 slow seconds, split 25 + 7 over two passes, so the effects
    // go off. 280 frames make only 28 seconds. Frames of 0.05 seconds run at 20 per second, above
    // 15.
    const Case cases[] = {
        {"slow for long enough over two passes", true, 0.1, 320, 250, true},
        {"slow for too short a time", true, 0.1, 280, 0, false},
        {"fast enough", true, 0.05, 700, 0, false},
        {"without the flag", false, 0.1, 320, 0, false},
    };
    for (const Case & c : cases) {
        FixtureGame game(StillTime());
        game.State().SetCurrentLocation("room1");
        game.State().SetStateFlag("CheckFrameRate", c.flag);
        // Starting as a normal user makes any switch to low performance visible.
        game.context->SetLowPerformanceUser(false);
        int frame = 0;
        bool lowAfterFirstPass = false;
        game.onFrame = [&](FixtureGame & played) {
            played.graphicsTime.Advance(c.frameSeconds);
            ++frame;
            // This is the first frame of the second pass. After the 25-second first pass the
            // effects must still be on, since the measured time alone is too short.
            if (frame == c.passEnd + 1 && c.passEnd > 0) {
                lowAfterFirstPass = played.context->IsLowPerformanceUser();
            }
            if (frame == c.passEnd) {
                played.gameScreen->EndLoop(LoopRerunLevel, std::string());
            } else if (frame == c.frames) {
                played.gameScreen->EndLoop(LoopMainMenu, std::string());
            }
        };
        EXPECT_EQ(game.runner->Run(), 10) << c.name;
        EXPECT_FALSE(lowAfterFirstPass) << c.name;
        EXPECT_EQ(game.context->IsLowPerformanceUser(), c.low) << c.name;
        // The flag is cleared once the effects are turned off, so the check does not run again.
        EXPECT_EQ(game.State().GetStateFlag("CheckFrameRate"), c.flag && !c.low) << c.name;
    }
}

// A save that fails is told to the player in their words and the level goes on; a later
// save succeeds.
TEST_F(AutoSaveTest, AFailedSaveIsToldAndTheLevelGoesOn)
{
    zyn::PlayerDataStorage & storage = zyn::ActivePlayerDataStorage();
    // A disk that takes no more than a few bytes of a file, until the second frame.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // With SIGXFSZ ignored, writing past the size limit fails with an error instead of ending the
    // test process.
    void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    zyn::test::LogCapture log;
    int frame = 0;
    std::vector<std::string> saved;
    game.onFrame = [&](FixtureGame &) {
        switch (++frame) {
        case 1: {
            rlimit few = before;
            // 64 bytes is too small for a save file, so the first auto-save fails partway.
            few.rlim_cur = 64;
            ::setrlimit(RLIMIT_FSIZE, &few);
            State().AddGameTime(30.0f);
            game.gameScreen->EndLoop(LoopRerunLevel, std::string());
            break;
        }
        case 2:
            // The failed save left no "save1" behind, so this reads "-". Restoring the limit and
            // adding 30 more seconds lets the next pass save "60".
            saved.push_back(SavedGameTime());
            ::setrlimit(RLIMIT_FSIZE, &before);
            State().AddGameTime(30.0f);
            game.gameScreen->EndLoop(LoopRerunLevel, std::string());
            break;
        default:
            saved.push_back(SavedGameTime());
            CloseWindow();
        }
    };
    EXPECT_EQ(game.runner->Run(), 0);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_THAT(saved, ::testing::ElementsAre("-", "60"));
    // The reported text names the storage folder and the system's message for the over-size error.
    const std::string told = "The game could not be saved in the folder \"" + storage.GetDataDirectory() + "\": File too large.";
    EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Exception, told)));
}

TEST(GameRunnerSettingsTest, AMissingAutoSaveTimeGivesFiveMinutes)
{
    FixtureGame game(StillTime());
    // Without "AutoSaveTime_PC" the interval falls back to 300 seconds.
    EXPECT_DOUBLE_EQ(game.runner->GetAutoSaveInterval(), 300.0);
}

} // namespace
} // namespace TarnelCore
