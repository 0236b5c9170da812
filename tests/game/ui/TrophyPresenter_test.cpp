/*
 * Tests TrophyPresenter, which watches a GameState and the current collector and collects trophies
 * for finds within a period, the found_count value, minutes played in an hour window, fast tasks,
 * perfect or solved boxes and levels, trophy counts, the coin balance and tool uses. The fixture
 * writes a box catalogue; Build writes the trophies into the project, makes the state and a
 * presenter whose two clocks read the fixture's steady and wall fields at each call, so tests move
 * time by assigning them. NewTask hands the presenter a fresh ScriptedCollector, driven by Find
 * and Finish. Build must come before the other helpers.
 */
#include "game/ui/TrophyPresenter.h"

#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/tools/GameToolManager.h"

#include "support/LocationData.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedCollector.h"
#include "support/TestLocObjects.h"
#include "support/TrophyData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zyn::RefCounterPtr;
using zyn::test::BoxLevelName;
using zyn::test::Trophy;

// UTC+3, so that local hours differ from those of the epoch.
const char * const c_Zone = "XYZ-3";

// Seconds since the epoch of a local time on a December day of 2026 in c_Zone.
std::int64_t LocalTime(int day, int hour, int minute)
{
    // tm_mon counts from 0, so 11 is December; timegm reads the fields as UTC, and subtracting
    // three hours turns a local time of UTC+3 into epoch seconds: 12 December 22:00 local is 19:00
    // UTC.
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    return static_cast<std::int64_t>(timegm(&time)) - 3 * 3600;
}

class ZoneSentry {
public:
    // The member sets TZ before this body runs, so tzset here takes c_Zone.
    ZoneSentry() { tzset(); }
    ~ZoneSentry() { tzset(); }

private:
    zyn::test::ScopedEnvironment m_Zone{"TZ", c_Zone};
};

// A game of two boxes, box0 of four levels and box1 of one, its trophies given by each test,
// watched by a presenter on clocks that the test sets.
class TrophyPresenterTest : public ::testing::Test {
protected:
    TrophyPresenterTest() { zyn::test::WriteBoxCatalogue(data, 2, 4); }

    void Build(const std::string & trophies)
    {
        // The trophies must be in the project before the state is made over it.
        data.WriteDocument("xml/project.xml", zyn::test::TrophiesProject(trophies));
        state = new GameState(zyn::ProgressInfo::NoProgress(), factory);
        presenter = std::make_unique<TrophyPresenter>(
            *state, TrophyPresenter::Clocks{[this] { return steady; }, [this] { return wall; }});
        NewTask();
    }
    // A new collector on a level of the first box.
    void NewTask(int level = 0)
    {
        // The fixture keeps the collector alive; the presenter is given only a raw pointer.
        collector = new zyn::test::ScriptedCollector(Level(0, level), *state);
        presenter->SetHOCollector(collector.Get());
    }
    Location & Level(int box, int level) const
    {
        return *state->GetLocationManager().FindLocation(BoxLevelName(box, level));
    }
    LevelGameState & Record(int level, const char * mode) const
    {
        return Level(0, level).GetGameState().GetLevelGameState(mode);
    }
    // The ids in the order they were collected, which the ElementsAre checks depend on.
    const std::vector<std::string> & Collected() const { return state->GetTrophyList().GetCollectedTrophies(); }

    zyn::test::LocationDataFolder data;
    zyn::test::TestLocObjectFactory factory;
    RefCounterPtr<GameState> state;
    std::unique_ptr<TrophyPresenter> presenter;
    RefCounterPtr<zyn::test::ScriptedCollector> collector;
    double steady = 100.0;
    std::int64_t wall = 0;
};

TEST_F(TrophyPresenterTest, FindsWithinThePeriodCollectTheFindRateTrophy)
{
    // "Three" needs three finds within 5 seconds; "Eleven" and "Zero" are the two that never match
    // below.
    Build(Trophy("Three", "<HOCount>3</HOCount><HOPeriod>5</HOPeriod>") +
          Trophy("Eleven", "<HOCount>11</HOCount><HOPeriod>60</HOPeriod>") +
          Trophy("Zero", "<HOCount>0</HOCount><HOPeriod>5</HOPeriod>"));
    struct Case {
        std::vector<double> finds;
        // The find that collects "Three", -1 for none.
        int collectingFind;
    };
    const Case cases[] = {
        {{0.0, 1.0, 4.9}, 2},
        {{0.0, 1.0, 5.1}, -1},
        {{0.0, 1.0, 5.1, 5.5}, 3},
        {{0.0, 5.0, 5.1, 9.9, 15.0, 15.1}, 3},
    };
    for (const Case & c : cases) {
        // Each case starts from an empty list and a new collector, so no find carries over from
        // the case before.
        state->GetTrophyList().ResetTrophies();
        NewTask();
        int collectedAt = -1;
        for (std::size_t i = 0; i < c.finds.size(); ++i) {
            steady = 100.0 + c.finds[i];
            collector->Find();
            if (collectedAt < 0 && state->GetTrophyList().IsCollected("Three")) {
                collectedAt = static_cast<int>(i);
            }
        }
        EXPECT_EQ(collectedAt, c.collectingFind) << c.finds.size() << " finds, the last at " << c.finds.back();
    }

    // Only ten finds are remembered, so eleven can never be reached; a count of 0 never matches.
    state->GetTrophyList().ResetTrophies();
    NewTask();
    // All twenty finds fall at the same steady time, left at 115.1 by the last case.
    for (int i = 0; i < 20; ++i) {
        collector->Find();
    }
    EXPECT_THAT(Collected(), ElementsAre("Three"));
}

TEST_F(TrophyPresenterTest, WithoutAPeriodTheFoundCountValueDecides)
{
    Build(Trophy("Any", "<HOCount>0</HOCount>") + Trophy("Two", "<HOCount>2</HOCount><HOPeriod>0</HOPeriod>") +
          Trophy("Never", "<HOCount/>"));
    collector->Find();
    EXPECT_THAT(Collected(), ElementsAre("Any", "Never"));
    // "1x" is not 2, so "Two" stays out; only the value "2" collects it.
    state->SetStateValue("found_count", "1x");
    collector->Find();
    EXPECT_THAT(Collected(), ElementsAre("Any", "Never"));
    state->SetStateValue("found_count", "2");
    collector->Find();
    EXPECT_THAT(Collected(), ElementsAre("Any", "Never", "Two"));
}

TEST_F(TrophyPresenterTest, MinutesInThePlayWindowCountOnTheDayPlayBegan)
{
    ZoneSentry zone;
    struct Case {
        int startHour;
        int endHour;
        std::int64_t playStart;
        std::int64_t now;
        int minutes;
    };
    const Case cases[] = {
        {22, 2, LocalTime(12, 21, 50), LocalTime(12, 22, 29), 29},
        {22, 2, LocalTime(12, 21, 50), LocalTime(12, 22, 30), 30},
        {22, 2, LocalTime(12, 21, 50), LocalTime(13, 3, 0), 240},
        {22, 2, LocalTime(12, 23, 50), LocalTime(13, 0, 19), 29},
        {22, 2, LocalTime(12, 23, 50), LocalTime(13, 0, 20), 30},
        // Play from 01:00 is measured against the window that begins at 22:00 of that day.
        {22, 2, LocalTime(13, 1, 0), LocalTime(13, 2, 0), 0},
        {22, 2, LocalTime(13, 1, 0), LocalTime(13, 22, 30), 30},
        {0, 0, LocalTime(12, 21, 50), LocalTime(12, 22, 49), 59},
        {0, 0, LocalTime(12, 21, 50), LocalTime(12, 22, 50), 60},
        {9, 17, LocalTime(12, 18, 0), LocalTime(12, 19, 0), 0},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(TrophyPresenter::MinutesInPlayWindow(c.startHour, c.endHour, c.playStart, c.now), c.minutes)
            << c.startHour << "-" << c.endHour << " from " << c.playStart << " to " << c.now;
    }
}

TEST_F(TrophyPresenterTest, AClickCollectsThePlayTimeTrophiesWhoseMinutesArePlayed)
{
    ZoneSentry zone;
    // Set before Build so that the presenter starts at 21:50, the play start of the first window
    // cases.
    wall = LocalTime(12, 21, 50);
    Build(Trophy("Night", "<PlayStartHour>22</PlayStartHour><PlayEndHour>2</PlayEndHour>"
                          "<PlayDurationMinutes>30</PlayDurationMinutes>") +
          Trophy("Hour", "<PlayStartHour>0</PlayStartHour><PlayDurationMinutes>60</PlayDurationMinutes>"));
    LocationEventRelay & relay = state->GetLocationRelay();
    wall = LocalTime(12, 22, 29);
    // 29 minutes into the 22:00 window, one short of "Night"'s 30, so nothing is collected.
    relay.OnLocationClicked(Level(0, 0), true);
    EXPECT_THAT(Collected(), IsEmpty());
    wall = LocalTime(12, 22, 30);
    relay.OnLocationClicked(Level(0, 0), false);
    EXPECT_THAT(Collected(), ElementsAre("Night"));
    // Sixty minutes from 21:50 fill "Hour", whose start of 0 and missing end hour act like the 0
    // to 0 window.
    wall = LocalTime(12, 22, 50);
    relay.OnLocationClicked(Level(0, 0), false);
    EXPECT_THAT(Collected(), ElementsAre("Night", "Hour"));
}

TEST_F(TrophyPresenterTest, AFastTaskCollectsTheSpeedTrophies)
{
    Build(Trophy("Quick", "<HOTime>30</HOTime>") + Trophy("Quicker", "<HOTime>20</HOTime>"));
    // The task's mode decides which record's play time is read.
    Level(0, 0).GetGameState().SetCurrentLevel("WordListLevel");
    Record(0, "WordListLevel").playTime = 25.0f;
    collector->Finish();
    // 25 seconds beat the 30 of "Quick" but not the 20 of "Quicker".
    EXPECT_THAT(Collected(), ElementsAre("Quick"));
}

TEST_F(TrophyPresenterTest, BoxTrophiesNeedEveryLevelOfTheCurrentBox)
{
    Build(Trophy("GoldBox", "<PerfectBoxName>box0</PerfectBoxName><Stars>gold</Stars>") +
          Trophy("BothBox", "<PerfectBoxName>box0</PerfectBoxName><Stars>Gold,Green</Stars>") +
          Trophy("AnyBox", "<PerfectBoxName>box0</PerfectBoxName>") +
          Trophy("Solved", "<SolvedBoxName>box0</SolvedBoxName>") + Trophy("Nameless", "<PerfectBoxName/>") +
          Trophy("NamelessSolved", "<SolvedBoxName/>") + Trophy("Other", "<PerfectBoxName>box1</PerfectBoxName>"));
    // An unknown box and the empty name have no levels: nothing of theirs is solved or perfect.
    for (const char * box : {"", "attic"}) {
        state->SetCurrentBox(box);
        collector->Finish();
        // Neither "Nameless" nor "NamelessSolved" is collected either, though their box names are
        // empty too.
        EXPECT_THAT(Collected(), IsEmpty()) << box;
    }

    state->SetCurrentBox("box0");
    for (int level = 0; level < 4; ++level) {
        Record(level, "WordListLevel").numberOfStars = 3;
        Record(level, "WordListLevel").solved = true;
        // Level 2 misses the third picture star and level 3 is not solved in pictures.
        Record(level, "PictureListLevel").numberOfStars = level == 2 ? 2 : 3;
        Record(level, "PictureListLevel").solved = level != 3;
    }
    collector->Finish();
    // Only the word list stars are complete, which is enough for "gold" and for "AnyBox" without
    // Stars; "Solved" fails on level 3 and "Other" names a box that is not current.
    EXPECT_THAT(Collected(), ElementsAre("GoldBox", "AnyBox"));

    Record(2, "PictureListLevel").numberOfStars = 3;
    // Now every level is solved and has three stars in both modes, so "Solved" and "BothBox" join.
    Record(3, "PictureListLevel").solved = true;
    collector->Finish();
    // Solved trophies are looked at before the starred ones.
    EXPECT_THAT(Collected(), ElementsAre("GoldBox", "AnyBox", "Solved", "BothBox"));
}

TEST_F(TrophyPresenterTest, PerfectLevelsAreCountedOverEveryBox)
{
    Build(Trophy("Gold2", "<PerfectLevelsCount>2</PerfectLevelsCount><Stars>gold</Stars>") +
          Trophy("Green1", "<PerfectLevelsCount>1</PerfectLevelsCount><Stars>green</Stars>") +
          Trophy("Both1", "<PerfectLevelsCount>1</PerfectLevelsCount><Stars>both</Stars>") +
          Trophy("Neither", "<PerfectLevelsCount>0</PerfectLevelsCount>"));
    // Box 0 level 0 and box 1 level 2 give two word list (gold) perfects, box 0 level 1 one
    // picture list (green) perfect.
    Record(0, "WordListLevel").numberOfStars = 3;
    Level(1, 2).GetGameState().GetLevelGameState("WordListLevel").numberOfStars = 3;
    Record(1, "PictureListLevel").numberOfStars = 3;
    collector->Finish();
    // "Both1" needs one level perfect in both modes, and "Neither" with a count of 0 is not
    // collected.
    EXPECT_THAT(Collected(), ElementsAre("Gold2", "Green1"));
    // Level 1 of box 0 now has three stars in both modes.
    Record(1, "WordListLevel").numberOfStars = 3;
    collector->Finish();
    EXPECT_THAT(Collected(), ElementsAre("Gold2", "Green1", "Both1"));
}

TEST_F(TrophyPresenterTest, TrophyCountsPerTaskRestartWithTheCollector)
{
    Build(Trophy("Trio", "<TrophyCount>3</TrophyCount>") + Trophy("Pair", "<TrophyCount>2</TrophyCount>") +
          Trophy("Four", "<TrophyCount>4</TrophyCount><Total>true</Total>"));
    TrophyList & trophies = state->GetTrophyList();
    // Any id counts, even one no trophy defines.
    trophies.CollectTrophy("x");
    collector->Finish();
    EXPECT_THAT(Collected(), ElementsAre("x"));
    trophies.CollectTrophy("y");
    collector->Finish();
    // Two collected in this task reach "Pair"; "Trio" stays out.
    EXPECT_THAT(Collected(), ElementsAre("x", "y", "Pair"));

    NewTask();
    trophies.CollectTrophy("z");
    collector->Finish();
    // The new collector restarts the task count, so "Trio" is again not reached, while "Four"
    // counts the whole list: x, y, Pair and z.
    EXPECT_THAT(Collected(), ElementsAre("x", "y", "Pair", "z", "Four"));
}

TEST_F(TrophyPresenterTest, OnlyCoinsEarnedInPlayCollectCoinTrophies)
{
    Build(Trophy("Fifty", "<CoinsBalance>50</CoinsBalance>") + Trophy("Hundred", "<CoinsBalance>100</CoinsBalance>"));
    // The sink is off while 120 coins arrive, so that change is never heard.
    state->RemoveSink(*presenter);
    state->ChangeCoins(120);
    state->AddSink(*presenter);

    state->ChangeCoins(-10);
    CoinChange granted;
    granted.delta = 500;
    granted.cheat = true;
    // A cheat grant is signalled without changing the balance, and collects nothing.
    state->Signal(&GameStateEventSink::OnCoinBalanceChanged, *state, granted);
    EXPECT_THAT(Collected(), IsEmpty());

    state->ChangeCoins(1);
    // Both are collected although the change is only 1: with the unheard 120 and the 10 spent, the
    // balance is 111.
    EXPECT_THAT(Collected(), ElementsAre("Fifty", "Hundred"));
}

TEST_F(TrophyPresenterTest, ToolUsesAddUpInTheSavedGameAcrossLevels)
{
    Build(Trophy("Handy", "<UsedTool>tool_1</UsedTool><Count>3</Count>") + Trophy("First", "<UsedTool>tool_2</UsedTool>"));
    GameToolManager & tools = state->GetToolManager();
    const auto apply = [&tools](const std::string & tool) {
        tools.Signal(&GameToolManagerEventSink::OnToolApplied, tools, tool);
    };
    apply("tool_1");
    NewTask(1);
    // The count follows the tool across levels; "tool_10" is a different tool and does not add to
    // "tool_1".
    apply("tool_1");
    apply("tool_10");
    EXPECT_EQ(state->GetStateValue("CountUse_tool_1"), "2");
    EXPECT_THAT(Collected(), IsEmpty());

    state->SaveGameState();
    // Restarting clears the state values; loading the saved game brings the count of 2 back.
    state->RestartGame(false);
    EXPECT_EQ(state->GetStateValue("CountUse_tool_1"), "");
    state->LoadGameState();
    NewTask(2);
    apply("tool_1");
    EXPECT_EQ(state->GetStateValue("CountUse_tool_1"), "3");
    EXPECT_THAT(Collected(), ElementsAre("Handy"));
    // "First" has no Count, so a single use collects it.
    apply("tool_2");
    EXPECT_THAT(Collected(), ElementsAre("Handy", "First"));

    // A hand-edited counter at the largest int32 stays there.
    state->SetStateValue("CountUse_tool_3", "2147483647");
    apply("tool_3");
    EXPECT_EQ(state->GetStateValue("CountUse_tool_3"), "2147483647");
}

} // namespace
} // namespace TarnelCore
