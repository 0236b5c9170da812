/*
 * Tests the in-game cheat console and its cheats on a fixture game. GameCheatTest builds a
 * FixtureGame whose room1 plays one waiting script level, and reaches the cheat list through the
 * game screen's UI. Some tests drive the location loop frame by frame with an onFrame callback,
 * others construct or call cheat objects directly. Together they cover the flag cheat's colour
 * cycle, its text report and its file name, the coin word, how console lines replace running
 * cheats, the debug jump and reload, a door taken while debug runs, and grind highlighting.
 */
#include "engine/runtime/MemoryOutputStream.h"
#include "game/flow/GameState.h"
#include "game/flow/GameStateEventSink.h"
#include "game/flow/LevelScript.h"
#include "game/flow/LocationManager.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/locations/LocationEventRecords.h"
#include "game/play/GameRunner.h"
#include "game/play/GameScreen.h"
#include "game/search/HOCollector.h"
#include "game/search/SearchPool.h"
#include "game/search/SearchPoolHOCollector.h"
#include "game/search/SearchPoolBlock.h"
#include "game/search/SearchPoolHOTask.h"
#include "game/ui/GameCheat.h"
#include "game/ui/GameCheatDebug.h"
#include "game/ui/GameCheatFlag.h"
#include "game/ui/GameCheatGrind.h"
#include "game/ui/GameCheatList.h"
#include "game/ui/GameUIScreen.h"

#include "support/FixtureGame.h"
#include "support/LocationData.h"
#include "support/ScriptLevels.h"
#include "support/SearchScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::test::FixtureGame;

// The script level played in room1 by every fixture here; it also appears in the expected flag
// file name.
const char c_Level[] = "WordListLevel";

// A cheat that only has a name and counts its stops.
class NamedCheat : public GameCheat {
public:
    explicit NamedCheat(const std::string & name) : m_Name(name) {}
    std::string GetName() const override { return m_Name; }
    bool IsActive() const override { return true; }
    void Start() override {}
    void Stop() override { ++stops; }

    // Incremented by Stop, so a test can tell whether the list stopped this cheat when replacing
    // or clearing cheats.
    int stops = 0;

private:
    std::string m_Name;
};

// Keeps every coin change the game state reports, so a test can check the delta and the cheat mark
// of each.
class CoinRecorder : public GameStateEventSink {
public:
    void OnCoinBalanceChanged(GameState & /*state*/, CoinChange & change) override { changes.push_back(change); }
    std::vector<CoinChange> changes;
};

// The fixture game on a level of "room1" that waits long, with its console.
class GameCheatTest : public ::testing::Test {
protected:
    GameCheatTest()
    {
        FixtureGame::Options options;
        options.backgrounds = 1;
        zyn::test::SetScriptLevels(options, {{"room1", c_Level, "WaitTime(1000)", ""}});
        game = std::make_unique<FixtureGame>(options);
        zyn::test::PlayScriptLevel(*game, "room1", c_Level);
        // Prepares the location screen that the flag tests hand to GameCheatFlag and that the loop
        // runs.
        game->runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    }
    GameCheatList & Cheats() const { return game->gameScreen->GetGameUI().GetCheats(); }
    Location & Room(const char * name = "room1") const { return *game->State().GetLocationManager().FindLocation(name); }
    LocObject & Object(const std::string & name) const { return zyn::test::LevelObject(Room(), name); }
    zyn::RefCounterPtr<NamedCheat> AddNamed(const std::string & name) const
    {
        const zyn::RefCounterPtr<NamedCheat> cheat(new NamedCheat(name));
        Cheats().AddCheat(*cheat);
        return cheat;
    }
    // Writes the flag report into an in-memory stream and returns its bytes unchanged, so the
    // exact layout with CRLF line ends can be compared.
    static std::string Text(const GameCheatFlag & flag)
    {
        zyn::MemoryOutputStream out;
        flag.WriteFlagText(out);
        return std::string(out.GetData().begin(), out.GetData().end());
    }

    std::unique_ptr<FixtureGame> game;
};

TEST_F(GameCheatTest, FourClicksWithTheFlagCheatCycleYellowRedMagentaAndTheOwnColour)
{
    const zyn::Color own = Object("a").GetImage().GetColor();
    const zyn::e_EnvColorMode ownMode = Object("a").GetImage().GetColorMode();
    std::vector<zyn::Color> colours;
    GameCheatFlag * flag = nullptr;
    std::string text;
    // Frame 1 starts the flag cheat. Even frames 2 to 8 click object 0, and odd frames 3 to 9
    // sample its colour after each click. Frame 10 reads the report and ends the loop, so four
    // clicks give four colours.
    game->onFrame = [&](FixtureGame & g) {
        const int frame = g.GetFrameCount();
        if (frame == 1) {
            Cheats().ExecuteLine("flag");
            flag = dynamic_cast<GameCheatFlag *>(Cheats().FindCheat("flag"));
        } else if (frame >= 2 && frame <= 9 && frame % 2 == 0) {
            g.ClickAt(FixtureGame::ObjectPoint(0));
        } else if (frame >= 3 && frame <= 9) {
            colours.push_back(Object("a").GetImage().GetColor());
        } else if (frame == 10) {
            text = flag ? Text(*flag) : std::string();
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(game->runner->RunLocationLoop(), LoopChooseLevel);

    ASSERT_NE(flag, nullptr);
    // The fourth click takes object a out of the cycle, back to its own colour and colour mode.
    EXPECT_THAT(colours, ElementsAre(zyn::Color::Yellow(), zyn::Color::Red(), zyn::Color::Magenta(), own));
    EXPECT_EQ(Object("a").GetImage().GetColorMode(), ownMode);
    // Every heading has no entries because the last click unflagged a; headings are separated by a
    // blank line.
    EXPECT_EQ(text, "==PURPLE==\r\n\r\n==YELLOW==\r\n\r\n==RED==\r\n");
    // The loop's end finished the cheat, which left the list.
    EXPECT_TRUE(Cheats().GetCheatNames().empty());
    EXPECT_FALSE(game->State().IsCheatToolActive());
}

TEST_F(GameCheatTest, TheFlagTextListsDesignIssuesBadGraphicsAndDeletionsInItsOwnLayout)
{
    // Gives object a a text entry, so its report line reads "a (Alarm clock)".
    game->game.data.WriteTextObjects("<a><DE>Wecker</DE><EN>Alarm clock</EN></a>");
    const zyn::RefCounterPtr<GameCheatFlag> cheat(
        new GameCheatFlag(*game->manager, *game->runner->GetLocationScreen(), game->State()));
    GameCheatFlag & flag = *cheat;
    flag.Start();
    // Three cycles take a through yellow and red to magenta, which is listed under PURPLE. One
    // cycle puts x0 under YELLOW.
    for (int k = 0; k < 3; ++k) {
        flag.CycleFlag(Object("a"));
    }
    flag.CycleFlag(Object("x0"));
    EXPECT_EQ(Text(flag), "==PURPLE==\r\na (Alarm clock)\r\n\r\n==YELLOW==\r\nx0\r\n\r\n==RED==\r\n");

    // "unflag" ends it: every colour returns, nothing is written.
    flag.Finish(false);
    EXPECT_EQ(Object("a").GetImage().GetColorMode(), zyn::e_EnvColorMode::Multiply);
    EXPECT_FALSE(game->State().IsCheatToolActive());
}

TEST_F(GameCheatTest, FlagFileNamesKeepToTheFlagsFolderAndPadTheDateAndTime)
{
    const zyn::RefCounterPtr<GameCheatFlag> flag(
        new GameCheatFlag(*game->manager, *game->runner->GetLocationScreen(), game->State()));
    // Each field needs zero padding: month index 2 becomes 03, and the single-digit day, hour,
    // minute and second each become two digits.
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 9;
    time.tm_hour = 7;
    time.tm_min = 5;
    time.tm_sec = 3;
    const std::string base = flag->MakeFlagFileName(time);
    EXPECT_THAT(base, ::testing::MatchesRegex(".*/Flags/flag_room1_WordListLevel_[A-Za-z0-9_-]*_20260309_070503"));

    struct Case {
        const char * name;
        const char * safe;
    };
    // Every character other than letters, digits, '-' and '_' becomes one '_' per byte. In
    // "../../etc", four dots and two slashes give six underscores; the space and the two escaped
    // bytes of the last case give three.
    for (const Case & c : {Case{"../../etc", "______etc"}, Case{"a/b", "a_b"}, Case{"Zed-9_x", "Zed-9_x"},
                           Case{"s p\xC3\xA4", "s_p__"}}) {
        EXPECT_EQ(GameCheatFlag::SafeNamePart(c.name), c.safe);
    }
}

// The coin word adds its coins as a cheat's; a balance that would pass the end of its row
// stays at that end rather than wrapping round into a debt.
TEST_F(GameCheatTest, TheCoinWordAddsUpToTheEndOfTheBalancesRow)
{
    CoinRecorder recorder;
    game->State().AddSink(recorder);
    // The balance is set 50000 below the int32 maximum, so adding the coin word's 100000 would
    // pass it. The result is held at the maximum instead, and still reported as a single cheat
    // change.
    ASSERT_TRUE(game->State().ChangeCoins(std::numeric_limits<std::int32_t>::max() - 50000));
    recorder.changes.clear();
    Cheats().ExecuteLine("bulgor");
    EXPECT_EQ(game->State().GetCoinBalance(), std::numeric_limits<std::int32_t>::max());
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_TRUE(recorder.changes[0].cheat);

    // Changing the balance by the difference leaves exactly 5, so the full 100000 lands at 100005.
    ASSERT_TRUE(game->State().ChangeCoins(5 - game->State().GetCoinBalance()));
    const std::int32_t earned = game->State().GetEarnedCoins();
    recorder.changes.clear();
    Cheats().ExecuteLine("bulgor");
    EXPECT_EQ(game->State().GetCoinBalance(), 100005);
    // Coins added by a cheat leave the earned total unchanged.
    EXPECT_EQ(game->State().GetEarnedCoins(), earned);
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(recorder.changes[0].delta, 100000);
    EXPECT_TRUE(recorder.changes[0].cheat);
    game->State().RemoveSink(recorder);
}

TEST_F(GameCheatTest, ConsoleLinesStopTheCheatsTheyReplace)
{
    const zyn::RefCounterPtr<NamedCheat> grind = AddNamed("grind");
    const zyn::RefCounterPtr<NamedCheat> debug = AddNamed("debug");
    // With grind and debug running, preparing flag stops grind once and keeps debug.
    EXPECT_TRUE(Cheats().PrepareCheatCommand("flag"));
    EXPECT_THAT(Cheats().GetCheatNames(), ElementsAre("debug"));
    EXPECT_EQ(grind->stops, 1);

    const zyn::RefCounterPtr<NamedCheat> flag = AddNamed("flag");
    // Once flag runs, preparing flag or grind returns false and changes nothing, while "debug?"
    // returns true and keeps both cheats.
    EXPECT_FALSE(Cheats().PrepareCheatCommand("flag"));
    EXPECT_FALSE(Cheats().PrepareCheatCommand("grind"));
    EXPECT_TRUE(Cheats().PrepareCheatCommand("debug?"));
    EXPECT_THAT(Cheats().GetCheatNames(), ElementsAre("debug", "flag"));

    // Loops that come back into the level keep the cheats; the main menu stops them.
    Cheats().RemoveAllCheats(12);
    Cheats().RemoveAllCheats(9);
    EXPECT_EQ(Cheats().GetCheatNames().size(), 2u);
    // A goto line stops every remaining cheat, each exactly once.
    EXPECT_TRUE(Cheats().PrepareCheatCommand("goto garden"));
    EXPECT_TRUE(Cheats().GetCheatNames().empty());
    EXPECT_EQ(flag->stops, 1);
    EXPECT_EQ(debug->stops, 1);

    // debug followed by another text is an unknown word.
    Cheats().ExecuteLine("debugroom2");
    EXPECT_TRUE(Cheats().GetCheatNames().empty());
}

TEST_F(GameCheatTest, ADebugJumpEndsTheLoopWithTwelveAndTheMainMenuBringsTheSavedGameBack)
{
    ASSERT_EQ(game->State().GetCurrentLocationName(), "room1");
    // Set before the jump, so it is part of the save the debug cheat makes when it starts and must
    // survive the reload.
    game->State().SetStateFlag("before", true);
    game->onFrame = [this](FixtureGame & g) {
        if (g.GetFrameCount() == 1) {
            Cheats().ExecuteLine("debug room2");
        }
    };
    EXPECT_EQ(game->runner->RunLocationLoop(), TarnelCore::LoopJump);
    EXPECT_EQ(game->State().GetCurrentLocationName(), "room2");
    EXPECT_THAT(Cheats().GetCheatNames(), ElementsAre("debug"));
    const zyn::RefCounterPtr<LevelScript> level = game->State().GetCurrentLevelScript();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetName(), "debug");
    // The debug level runs a search pool task with one block, whose three search ids come from
    // room2's objects.
    auto * task = dynamic_cast<SearchPoolHOTask *>(level->GetTask());
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->GetPool().blocks.size(), 1u);
    EXPECT_EQ(task->GetPool().blocks[0]->GetSearchIds().size(), 3u);

    // The flag set after the save at the start of the cheat is gone with the reload.
    game->State().SetStateFlag("after", true);
    // Rebuilds the screen for room2, then ends the next loop toward the main menu. That removes
    // the cheats, drops the level override and reloads the save.
    game->runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    game->onFrame = [](FixtureGame & g) { g.gameScreen->EndLoop(LoopMainMenu, std::string()); };
    game->runner->RunLocationLoop();
    EXPECT_TRUE(Cheats().GetCheatNames().empty());
    EXPECT_FALSE(game->State().HasLevelScriptOverride());
    EXPECT_TRUE(game->State().GetStateFlag("before"));
    EXPECT_FALSE(game->State().GetStateFlag("after"));
}

TEST_F(GameCheatTest, ADebugJumpToAnUnknownLocationStartsNothing)
{
    // The word with an appended unknown name leaves no cheat running and makes no level override.
    Cheats().ExecuteLine("debug_nowhere");
    EXPECT_TRUE(Cheats().GetCheatNames().empty());
    EXPECT_FALSE(game->State().HasLevelScriptOverride());
}

// Walking through a door while the debug cheat runs plays the target with a task of the
// target's own objects, not the search list of the location left behind.
TEST(GameCheatDebugTest, ADoorTakesTheCheatOnWithATaskForTheTarget)
{
    using zyn::test::LayerXml;
    using zyn::test::PositionText;
    FixtureGame::Options options;
    // room1 gets a passage with ExtractId 20 that the room settings send to room2. room2 gets one
    // extra search object d, giving four search objects against room1's three.
    options.rooms[0].objects = {
        LayerXml("LocationPassage", "door").Key("ExtractId", "20").Key("Position", PositionText(400, 440, 300, 400))};
    options.rooms[0].settings = "<Object20><GotoLocation>room2</GotoLocation></Object20>";
    options.rooms[1].objects = {
        LayerXml("SearchObject", "d").Key("ExtractId", "4").Key("Position", PositionText(600, 700, 400, 500))};
    zyn::test::SetScriptLevels(options, {{"room1", c_Level, "WaitTime(1000)", ""}});
    FixtureGame game(options);
    zyn::test::PlayScriptLevel(game, "room1", c_Level);
    game.runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    GameUIScreen & ui = game.gameScreen->GetGameUI();
    ui.GetCheats().ExecuteLine("debug");
    ASSERT_THAT(ui.GetCheats().GetCheatNames(), ElementsAre("debug"));
    // Counts the search ids in the first block of the current level's task, or 0 when that task is
    // not a SearchPoolHOTask. It is read again after the jump to see which location the task was
    // built from.
    const auto searchCount = [&game] {
        auto * task = dynamic_cast<SearchPoolHOTask *>(game.State().GetCurrentLevelScript()->GetTask());
        return task ? task->GetPool().blocks.at(0)->GetSearchIds().size() : 0u;
    };
    ASSERT_EQ(searchCount(), 3u) << "room1's three objects";

    // Clears the earlier loop result so the LoopJump set by the passage click can be seen.
    game.gameScreen->ResetLoopResult();
    Location & room1 = game.State().GetCurrentLocation();
    PassageClickInfo info;
    info.passage = &zyn::test::LevelObject(room1, "door");
    ui.OnPassageClicked(room1, &info);
    EXPECT_EQ(game.State().GetCurrentLocationName(), "room2");
    EXPECT_EQ(game.gameScreen->GetLoopResult(), TarnelCore::LoopJump);
    EXPECT_EQ(searchCount(), 4u) << "room2's four objects";
    ui.RemoveAllCheats();
    game.runner->ReleaseLocationScreen();
}

TEST(GameCheatGrindTest, HighlightedObjectsStandOutAndGetTheirOwnLookAndLayerBack)
{
    zyn::test::SearchScene scene;
    const zyn::RefCounterPtr<HOCollector> collector = scene.StartTask();
    auto & pool = dynamic_cast<SearchPoolHOCollector &>(*collector);
    // Activates the item so the collector reports active search objects for grind to highlight.
    pool.ActivateItem(nullptr, 0, nullptr);
    LocObjectList active;
    collector->GetActiveSearchObjects(active);
    ASSERT_FALSE(active.empty());
    LocGraphic & image = active.front()->GetImage();
    // A known layer of 3 shows grind raising it by two on Start and putting it back on Stop.
    image.SetRenderLayer(3);
    const zyn::Color colour = image.GetColor();

    const zyn::RefCounterPtr<GameCheatGrind> grind(new GameCheatGrind(*collector));
    grind->Start();
    EXPECT_TRUE(grind->IsActive());
    // Start lifts the layer by two, switches the image to additive colour and scales it by 1.5.
    EXPECT_EQ(image.GetRenderLayer(), 5);
    EXPECT_EQ(image.GetColorMode(), zyn::e_EnvColorMode::Add);
    EXPECT_FLOAT_EQ(image.GetScaling(zyn::e_ValueTerm::Term0).x, 1.5f);

    grind->Stop();
    EXPECT_FALSE(grind->IsActive());
    // Stop restores the saved layer and colour and sets the scale back to 1.
    EXPECT_EQ(image.GetRenderLayer(), 3);
    EXPECT_EQ(image.GetColor(), colour);
    EXPECT_FLOAT_EQ(image.GetScaling(zyn::e_ValueTerm::Term0).x, 1.0f);
}

} // namespace
} // namespace TarnelCore
