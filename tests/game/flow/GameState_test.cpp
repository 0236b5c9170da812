/*
 * Checks GameState, which keeps a game's flags, values, music, coins, play time, current location,
 * next-level hints and callback snippets, against catalogue data that the fixture base writes
 * before Build creates the state. GameStateTest adds two ways to watch it: a LogCapture that sees
 * every log record from the fixture's construction on, read through Mark and LogLines, and a
 * GameStateLog sink that Listened subscribes, which turns each notification into a short line such
 * as "Flag door". Most tests compare both streams to show that only real changes are signalled,
 * then check what RestartGame and ResetGameState keep or drop and how the location relay forwards
 * the events of the current location.
 */
#include "game/flow/GameState.h"

#include "engine/resources/ResourceLoader.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocPassage.h"
#include "game/locations/LocationEventRecords.h"

#include "support/GameStateFixture.h"
#include "support/LogCapture.h"
#include "support/PngBytes.h"
#include "support/ProgressRecorder.h"
#include "support/ScreenSetup.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::RefCounterPtr;

// Build, state, data, factory and Find belong to GameStateFixture; this class only adds the log
// readers and the sink, and any test that subscribes through Listened relies on TearDown to
// unsubscribe.
class GameStateTest : public ::testing::Test, public zyn::test::GameStateFixture {
protected:
    // The information lines captured since the last mark that begin with prefix.
    std::vector<std::string> LogLines(const std::string & prefix = std::string()) const
    {
        // Walks the records from index mark to the end and keeps the Info texts that start with
        // prefix; compare(0, prefix.size(), prefix) is zero for an empty prefix, so the default
        // returns every Info line since the mark, while warnings and other levels are never
        // returned.
        std::vector<std::string> lines;
        for (std::size_t i = mark; i < capture.Records().size(); ++i) {
            const auto & record = capture.Records()[i];
            if (record.first == zyn::e_LogRecord::Info && record.second.compare(0, prefix.size(), prefix) == 0) {
                lines.push_back(record.second);
            }
        }
        return lines;
    }
    // Moves the start of LogLines to the current end of the capture, so lines logged earlier, such
    // as those of the construction's restart, drop out; without a Mark, LogLines starts at the
    // first captured record.
    void Mark() { mark = capture.Records().size(); }

    // Builds the state and subscribes log to it, so every later notification adds a line; callers
    // clear log.lines first when the construction's own notifications should not count.
    GameState & Listened()
    {
        Build().AddSink(log);
        return *state;
    }
    // state lives in the fixture base, which is destroyed after this class's members, so the state
    // would still hold log once log was gone; unsubscribing here prevents that, and the check
    // skips tests that never built a state.
    void TearDown() override
    {
        if (state) {
            state->RemoveSink(log);
        }
    }

    // Records are (level, text) pairs, read by LogLines from index mark on.
    zyn::test::LogCapture capture;
    std::size_t mark = 0;
    // Receives GameState notifications as text lines in lines, one per signal, in call order.
    zyn::test::GameStateLog log;
};

TEST_F(GameStateTest, ConstructionBuildsTheCataloguesInTheirProgressRanges)
{
    const RefCounterPtr<zyn::test::ProgressRecorder> recorder = new zyn::test::ProgressRecorder;
    // With the recorder in its ProgressInfo, the constructor reports its loading progress there.
    const RefCounterPtr<GameState> game = new GameState(zyn::ProgressInfo(recorder.Get(), std::string()), factory);
    // The nine catalogue names up to 0.98, the three elements of "xml/levels" up to 0.99, then
    // the boxes.
    const std::vector<float> & reports = recorder->reports;
    // Traced count: nine catalogue steps of 0.98/9 reach 0.98 at index 8, index 9 repeats 0.98,
    // three level elements add 0.01/3 each to reach 0.99 at index 12, index 13 repeats 0.99 and
    // index 14 reports the end at 1.0, fifteen reports in all.
    ASSERT_EQ(reports.size(), 15u);
    EXPECT_FLOAT_EQ(reports[0], 0.98f / 9);
    EXPECT_FLOAT_EQ(reports[8], 0.98f);
    EXPECT_FLOAT_EQ(reports[9], 0.98f);
    EXPECT_FLOAT_EQ(reports[10], 0.98f + 0.01f / 3);
    EXPECT_FLOAT_EQ(reports[13], 0.99f);
    EXPECT_FLOAT_EQ(reports[14], 1.0f);
    // The sampled indexes alone would miss a report in between that went backwards; is_sorted
    // checks every one.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

TEST_F(GameStateTest, FlagsValuesAndMusicSignalOnlyChanges)
{
    GameState & game = Listened();
    // Clearing the sink and marking the capture drop what Listened's construction produced, so
    // only the calls below are counted.
    log.lines.clear();
    Mark();

    // Traced: door true and true again give one change and false a second; never set to false
    // matches an absent flag, so nothing is logged or signalled for it.
    game.SetStateFlag("door", true);
    game.SetStateFlag("door", true);
    game.SetStateFlag("door", false);
    game.SetStateFlag("never", false);
    // gold "5" twice counts once and "" counts again; unlike the flag case, setting the absent
    // value to "" is still logged and signalled as a change.
    game.SetStateValue("gold", "5");
    game.SetStateValue("gold", "5");
    game.SetStateValue("gold", "");
    game.SetStateValue("absent", "");
    // The second identical SetMusic signals nothing; as the log check below shows, music changes
    // reach the sink but write no END line.
    game.SetMusic("theme");
    game.SetMusic("theme");
    EXPECT_FALSE(game.GetStateFlag("door"));
    EXPECT_EQ(game.GetStateValue("gold"), "");

    EXPECT_THAT(LogLines(),
                ElementsAre("END GameState::SetStateFlag: door 1", "END GameState::SetStateFlag: door 0",
                            "END GameState::SetStateValue: gold = 5", "END GameState::SetStateValue: gold = ",
                            "END GameState::SetStateValue: absent = "));
    // The sink gets the same changes in the same order, plus one Music line for the single real
    // music change.
    EXPECT_THAT(log.lines,
                ElementsAre("Flag door", "Flag door", "Value gold", "Value gold", "Value absent", "Music theme"));
    EXPECT_EQ(game.GetMusic(), "theme");

    // Macros of texts read state values; an empty or absent one stays a macro.
    game.SetStateValue("gold", "12");
    std::string value;
    EXPECT_TRUE(game.GetWildcardValue("{gold}", value));
    EXPECT_EQ(value, "12");
    EXPECT_FALSE(game.GetWildcardValue("{silver}", value));
    std::string text = "{gold} and {silver}";
    // ReplaceTextMacros looks each braced macro up through game: "{gold}" becomes "12", and
    // "{silver}", which GetWildcardValue refuses, stays as written.
    zyn::ReplaceTextMacros(text, game);
    EXPECT_EQ(text, "12 and {silver}");
}

TEST_F(GameStateTest, GameTimeSignalsOncePerCallAfterAWholeSecond)
{
    GameState & game = Listened();
    log.lines.clear();
    // 0.4 and 0.8 stay inside the first second, so no line; the third call reaches 1.2 and crosses
    // into the next whole second, giving one line.
    game.AddGameTime(0.4f);
    game.AddGameTime(0.4f);
    EXPECT_TRUE(log.lines.empty());
    game.AddGameTime(0.4f);
    ASSERT_EQ(log.lines.size(), 1u);
    // Only the first ten characters are compared, because three float additions of 0.4 do not give
    // exactly 1.2 and the later printed digits may differ.
    EXPECT_EQ(log.lines[0].substr(0, 10), "Time 1.200");

    // A full restart sets the time back to zero before the second half.
    game.RestartGame(true);
    log.lines.clear();
    // 3.5 crosses three whole seconds in one call yet signals once; 3.9 stays in the same second;
    // 4.0 enters the next one and signals again.
    game.AddGameTime(3.5f);
    game.AddGameTime(0.4f);
    EXPECT_THAT(log.lines, ElementsAre("Time 3.500000"));
    game.AddGameTime(0.1f);
    EXPECT_EQ(log.lines.size(), 2u);
    // 3.5 + 0.4 + 0.1 in float steps may not sum to exactly 4, hence the tolerance.
    EXPECT_NEAR(game.GetGameTime(), 4.0, 1e-6);
}

// A change that would leave a debt is refused; a gain past the end of the row leaves the
// balance and the earned coins at that end, never wrapped round.
TEST_F(GameStateTest, CoinsRefuseNegativeBalancesAndStopAtTheEndOfTheirRow)
{
    constexpr std::int32_t c_Most = std::numeric_limits<std::int32_t>::max();
    GameState & game = Listened();
    // Traced rows: from 10, adding c_Most - 6 would give c_Most + 4, so balance and earned both
    // stop at c_Most; adding 1 there is accepted but changes nothing; -c_Most leaves 0 while
    // earned keeps its top; the int32 minimum would leave c_Most + min = -1, a debt, so it is
    // refused, as are -5 from 3 and a zero change.
    const struct {
        std::int32_t delta;
        bool accepted;
        std::int32_t balance;
        std::int32_t earned;
    } steps[] = {
        {3, true, 3, 3},
        {-5, false, 3, 3},
        {0, false, 3, 3},
        {7, true, 10, 10},
        {-4, true, 6, 10},
        {c_Most - 6, true, c_Most, c_Most},
        {1, true, c_Most, c_Most},
        {-c_Most, true, 0, c_Most},
        {5, true, 5, c_Most},
        {c_Most - 1, true, c_Most, c_Most},
        {-10, true, c_Most - 10, c_Most},
        {100, true, c_Most, c_Most},
        {std::numeric_limits<std::int32_t>::min(), false, c_Most, c_Most},
    };
    log.lines.clear();
    for (const auto & step : steps) {
        // Each expectation streams the delta so that a failure names its row.
        EXPECT_EQ(game.ChangeCoins(step.delta), step.accepted) << step.delta;
        EXPECT_EQ(game.GetCoinBalance(), step.balance) << step.delta;
        EXPECT_EQ(game.GetEarnedCoins(), step.earned) << step.delta;
    }
    // Accepted calls are signalled with the delta asked for, not the amount applied: "Coins 1"
    // appears although the balance stayed at c_Most, while the refused 0, -5 and minimum rows
    // leave no line.
    EXPECT_THAT(log.lines, ElementsAre("Coins 3", "Coins 7", "Coins -4", "Coins " + std::to_string(c_Most - 6),
                                       "Coins 1", "Coins " + std::to_string(-c_Most), "Coins 5",
                                       "Coins " + std::to_string(c_Most - 1), "Coins -10", "Coins 100"));
}

TEST_F(GameStateTest, ConstructionRestartsAFreshPlayersGame)
{
    // Writes forest with the initial level ~init followed by intro and hall, and glade with only
    // ~init; the second document gives each level element its text counterpart.
    zyn::test::WriteLevelDocuments(
        data, "<Location><LocationName>forest</LocationName><Level1><LevelName>~init</LevelName></Level1>"
              "<Level2><LevelName>intro</LevelName></Level2><Level3><LevelName>hall</LevelName></Level3></Location>"
              "<Location2><LocationName>glade</LocationName><Level1><LevelName>~init</LevelName></Level1></Location2>",
        "<Location><Level1/><Level2/><Level3/></Location><Location2><Level1/></Location2>");
    GameState & game = Build();
    // The prefix also matches the reset's begin line, so a single restart line shows that
    // construction restarts once and runs no separate reset.
    EXPECT_THAT(LogLines("BEGIN GameState::R"), ElementsAre("BEGIN GameState::RestartGame."));
    EXPECT_EQ(game.GetCurrentBox(), "forest");
    EXPECT_EQ(&game.GetCurrentLocation(), &Find("forest"));
    // The restart moves forest past its initial level ~init to the next one, intro, and the
    // current level script follows it.
    EXPECT_EQ(Find("forest").GetGameState().GetCurrentLevel(), "intro");
    EXPECT_EQ(game.GetCurrentLevelScript()->GetName(), "intro");

    // Every box was unlocked before the fresh player's boxes were reset: their first
    // levels are open, and the unlock was shown to nobody yet.
    EXPECT_TRUE(game.GetStateFlag("UnlockShown_forest"));
    EXPECT_TRUE(game.GetStateFlag("UnlockShown_harbour"));
    EXPECT_TRUE(game.GetBoxManager().IsBoxUnlocked(BoxManager::c_AllBoxes));
    EXPECT_TRUE(Find("glade").GetGameState().IsEnabled());
    EXPECT_FALSE(Find("creek").GetGameState().IsEnabled());
    // Before any save, the time of the last save is -1000, below the zero that a restart gives the
    // game time.
    EXPECT_EQ(game.GetGameTimeAtLastSave(), -1000.0);

    // A location whose only level is the initial one is at no level.
    game.SetCurrentLocation("glade");
    game.RestartGame(true);
    EXPECT_EQ(Find("glade").GetGameState().GetCurrentLevel(), "");
}

TEST_F(GameStateTest, RestartKeepsCoinsAndOnlyAFullOneOrAResetDropsTrophies)
{
    GameState & game = Listened();
    // Sets every kind of state a restart touches, with the sink attached, then clears the sink so
    // that only the restart's notifications remain.
    game.ChangeCoins(40);
    game.GetTrophyList().CollectTrophy("Poet");
    game.SetStateFlag("door", true);
    game.SetMusic("theme");
    game.AddCallbackSnippet("s", "glade", "WordListLevel");
    game.SetNextLevelLocation("cave");
    game.SetNextLevelHighlightWay(true);
    game.SetCurrentTaskType(2);
    game.AddGameTime(5.0f);
    game.SetCurrentLocation("creek");
    log.lines.clear();

    // RestartGame(false) keeps both coin counts and the trophies; everything else set above goes
    // back to its start value.
    game.RestartGame(false);
    EXPECT_EQ(game.GetCoinBalance(), 40);
    EXPECT_EQ(game.GetEarnedCoins(), 40);
    EXPECT_THAT(game.GetTrophyList().GetCollectedTrophies(), ElementsAre("Poet"));
    EXPECT_FALSE(game.GetStateFlag("door"));
    EXPECT_EQ(game.GetMusic(), "");
    std::vector<std::string> snippets;
    game.GetCallbackSnippetNames(snippets);
    EXPECT_TRUE(snippets.empty());
    EXPECT_EQ(game.GetNextLevelLocation(), "");
    EXPECT_FALSE(game.IsNextLevelHighlightWay());
    EXPECT_EQ(game.GetCurrentTaskType(), 0);
    EXPECT_EQ(game.GetGameTime(), 0.0);
    EXPECT_EQ(game.GetCurrentLocationName(), "forest");
    // The old location is released before the start location is entered.
    EXPECT_EQ(log.lines.front(), "Leaving -");
    // Reset is the restart's last notification.
    EXPECT_EQ(log.lines.back(), "Reset");

    // The full restart also empties the trophies.
    game.RestartGame(true);
    EXPECT_TRUE(game.GetTrophyList().GetCollectedTrophies().empty());

    // A reset resets the boxes after the start: the harbour's locked state stays locked.
    game.GetTrophyList().CollectTrophy("Poet");
    // Box 1 is locked after the start so that the reset below has a box state of its own to keep.
    game.GetBoxManager().SetBoxUnlocked(1, false);
    Mark();
    game.ResetGameState();
    // The prefix matches every GameState begin line, and exactly two appear: the reset and its
    // move to forest; with no restart line here or among the END lines, the reset does not run
    // RestartGame.
    EXPECT_THAT(LogLines("BEGIN GameState::"), ElementsAre("BEGIN GameState::RsetGameState.",
                                                           "BEGIN GameState::SetCurrentLocation: forest"));
    EXPECT_THAT(LogLines("END GameState::R"), ElementsAre("END GameState::ResetGameState."));
    EXPECT_TRUE(game.GetTrophyList().GetCollectedTrophies().empty());
    // Like a restart, the reset keeps the coins while dropping the trophy collected just before
    // it.
    EXPECT_EQ(game.GetCoinBalance(), 40);
    EXPECT_FALSE(game.GetBoxManager().IsBoxUnlocked(1));
    EXPECT_FALSE(Find("pier").GetGameState().IsEnabled());
}

TEST_F(GameStateTest, CurrentLocationMovesTheRelay)
{
    GameState & game = Listened();
    // Setting an unknown name is accepted; only asking for the location throws, naming it, and no
    // level script exists for it.
    game.SetCurrentLocation("nowhere");
    EXPECT_EQ(zyn::test::ThrownMessage([&] { game.GetCurrentLocation(); }),
              "There is no location with name: 'nowhere'.");
    EXPECT_FALSE(game.GetCurrentLevelScript());

    // Subscribed while no location is current, the sink hears the next location.
    struct Handler : LocationEventSink {
        // Marks the click handled so that the test can see its answer travel back through the
        // relay.
        void OnObjectClicked(Location & location, ObjectClickInfo * info) override
        {
            heard.push_back(location.GetName());
            info->handled = true;
        }
        std::vector<std::string> heard;
    } handler;
    // Subscribed to the relay, not to a location, so it follows whichever location is current.
    game.GetLocationRelay().AddSink(handler);
    log.lines.clear();
    Mark();
    game.SetCurrentLocation("glade");
    game.SetCurrentLocation("creek");
    // Each move signals leaving the old location, "-" when there was none, then entering the new
    // one, with a begin and an end log line around it.
    EXPECT_THAT(log.lines, ElementsAre("Leaving -", "Entered glade", "Leaving glade", "Entered creek"));
    EXPECT_THAT(LogLines(), ElementsAre("BEGIN GameState::SetCurrentLocation: glade",
                                        "END GameState::SetCurrentLocation: glade",
                                        "BEGIN GameState::SetCurrentLocation: creek",
                                        "END GameState::SetCurrentLocation: creek"));

    const LocObjectList none;
    for (const char * name : {"glade", "creek"}) {
        ObjectClickInfo info;
        info.objects = &none;
        // Both locations signal a click, but only creek, current after the moves, reaches the
        // handler; glade's info stays unhandled.
        Find(name).Signal(&LocationEventSink::OnObjectClicked, Find(name), &info);
        // What the subscriber wrote reaches the location that asked.
        EXPECT_EQ(info.handled, std::string(name) == "creek") << name;
    }
    EXPECT_THAT(handler.heard, ElementsAre("creek"));
    // handler is a local that dies at the end of the test while the state lives on in the fixture,
    // so it is unsubscribed here.
    game.GetLocationRelay().RemoveSink(handler);
}

// Answers every question of the location in its own way and notes what the sink before it
// answered.
class AnsweringSink : public LocationEventSink {
public:
    // m_Replacement is not owned; the caller keeps the object alive while the sink is subscribed.
    explicit AnsweringSink(LocObject * replacement) : m_Replacement(replacement) {}

    // Records whether an earlier sink refused entry, then refuses it for any later sink.
    void OnPassageWantEnter(Location &, PassageEnterRequest * request) override
    {
        seen.push_back(request->allowed ? "allowed" : "refused");
        request->allowed = false;
    }
    // Records whether a drag object was already set, then puts m_Replacement in its place; a null
    // replacement clears it.
    void OnDragStarting(Location &, RefCounterPtr<LocObject> * dragged) override
    {
        seen.push_back(*dragged ? "object" : "none");
        *dragged = m_Replacement;
    }
    // Records the numeric combine result left so far, then sets it to CombineAccepted.
    void OnObjectCombine(Location &, ObjectCombineInfo * info) override
    {
        seen.push_back(std::to_string(info->result));
        info->result = CombineAccepted;
    }

    // One entry per event received, in order, for the test to compare.
    std::vector<std::string> seen;

private:
    LocObject * m_Replacement;
};

TEST_F(GameStateTest, TheRelayPassesTheLocationsOwnRecords)
{
    // glade gets a folder with a single Background object, which the relayed sink hands out as its
    // drag replacement.
    data.WriteDescription("glade", zyn::test::LayerXml("Folder", "glade")
                                       .Add(zyn::test::LayerXml("Background", "log")
                                                .Key("Position", zyn::test::PositionText(0, 9, 0, 9))));
    GameState & game = Build();
    game.SetCurrentLocation("glade");
    LocObjectList objects;
    // Collects the objects of glade's first level folder; the single Background gives one.
    Location::CollectFolderObjects(*Find("glade").GetLevelFolders()[0], objects);
    ASSERT_EQ(objects.size(), 1u);
    AnsweringSink relayed(objects[0].Get());
    AnsweringSink after(nullptr);
    // The expectations below need the relayed sink to answer before after, which is added to glade
    // afterwards.
    game.GetLocationRelay().AddSink(relayed);
    Find("glade").AddSink(after);

    Location & glade = Find("glade");
    PassageEnterRequest request;
    glade.Signal(&LocationEventSink::OnPassageWantEnter, glade, &request);
    RefCounterPtr<LocObject> dragged;
    glade.Signal(&LocationEventSink::OnDragStarting, glade, &dragged);
    ObjectCombineInfo combine;
    glade.Signal(&LocationEventSink::OnObjectCombine, glade, &combine);
    // The sink after the relay sees what the relayed one wrote.
    EXPECT_THAT(after.seen, ElementsAre("refused", "object", std::to_string(CombineAccepted)));
    // The relayed sink sees the defaults: entry allowed, nothing dragged and a combine result of
    // CombineWrong.
    EXPECT_THAT(relayed.seen, ElementsAre("allowed", "none", std::to_string(CombineWrong)));

    // A blocked relay passes nothing on.
    game.GetLocationRelay().BlockEvents(true);
    glade.Signal(&LocationEventSink::OnPassageWantEnter, glade, &request);
    EXPECT_EQ(relayed.seen.size(), 3u);
    game.GetLocationRelay().BlockEvents(false);
    // Both sinks are locals and are removed before they are destroyed.
    glade.RemoveSink(after);
    game.GetLocationRelay().RemoveSink(relayed);
}

TEST_F(GameStateTest, PassagesToTheNextLevelAreMarked)
{
    using zyn::test::LayerXml;
    using zyn::test::PositionText;
    // Two passages give two objects in folder order, east first and west second, which the casts
    // below rely on.
    data.WriteDescription("glade", LayerXml("Folder", "glade")
                                       .Add(LayerXml("LocationPassage", "east").Key("Position", PositionText(0, 9, 0, 9)))
                                       .Add(LayerXml("LocationPassage", "west").Key("Position", PositionText(9, 19, 0, 9))));
    // An 8 by 8 image of one colour serves as the passage marker that the project settings below
    // name.
    data.Write("gfx/marker.png", zyn::test::RectPngFile(8, 8, zyn::RectT<int>(0, 0, 8, 8), zyn::Color(255, 0, 255, 255)));
    data.WriteProjectSettings("<Screens><Location><Effects><TImage><ActivePassage><Source>gfx/marker</Source>"
                              "</ActivePassage></TImage></Effects></Location></Screens>");
    GameState & game = Build();
    LocObjectList objects;
    Location::CollectFolderObjects(*Find("glade").GetLevelFolders()[0], objects);
    ASSERT_EQ(objects.size(), 2u);
    auto & east = dynamic_cast<LocPassage &>(*objects[0]);
    auto & west = dynamic_cast<LocPassage &>(*objects[1]);
    east.SetGotoLocation("cave");
    west.SetGotoLocation("pier");

    // With highlighting off, entering glade marks nothing even though east leads to the next
    // level's location.
    game.SetNextLevelLocation("cave");
    game.SetCurrentLocation("glade");
    EXPECT_FALSE(east.IsMarked());
    game.SetNextLevelHighlightWay(true);
    // glade is entered again after highlighting is switched on; then east, leading to cave, is
    // marked and west is not.
    game.SetCurrentLocation("glade");
    EXPECT_TRUE(east.IsMarked());
    EXPECT_FALSE(west.IsMarked());

    // On a screen, the marker shows over the open passage that the game state marks.
    zyn::test::ScreenSetup setup;
    // The screen is built over the same data folder; its effect objects, loaded from the settings'
    // Location/Effects path, include the ActivePassage image.
    const RefCounterPtr<zyn::test::TestLocationScreen> screen = new zyn::test::TestLocationScreen(data, *setup.context);
    screen->LoadEffectObjects("project/Screens/Location/Effects");
    Location & glade = Find("glade");
    glade.AttachScreen(*screen, zyn::ProgressInfo::NoProgress());
    east.SetOpen(true, true);
    west.SetOpen(true, true);
    // One frame of 1/60 second lets the layers update; only east is both open and marked, so only
    // its marker shows.
    glade.GetRootLayer().Calc(1.0f / 60.0f);
    EXPECT_TRUE(east.IsMarkerVisible());
    EXPECT_FALSE(west.IsMarkerVisible());
    // Detached so that the passage change below runs without a screen.
    glade.DetachScreen();

    // A passage that closes reports its change, which the game state hears and marks again.
    game.SetNextLevelLocation("pier");
    // West changes to closed here, and the marks are expected to follow the new next-level
    // location pier without entering glade again.
    west.SetOpen(false, false);
    EXPECT_FALSE(east.IsMarked());
    EXPECT_TRUE(west.IsMarked());
}

TEST_F(GameStateTest, CallbackSnippetsNameAPieceOfALevelScript)
{
    // The talk level's script holds a block comment headed "snippet greet" whose body contains the
    // Say call looked for below.
    zyn::test::WriteLevelDocuments(
        data, "<Location><LocationName>glade</LocationName><Level1><LevelName>talk</LevelName>"
              "<LuaScript>Wait()\n--[[snippet greet\nSay(\"hello\")\n]]\n</LuaScript></Level1></Location>",
        "<Location><Level1/></Location>");
    GameState & game = Listened();
    log.lines.clear();
    // Adding a name that exists removes the old entry first, so two adds give Added, Removed,
    // Added; removing an unknown name signals nothing.
    game.AddCallbackSnippet("greet", "glade", "talk");
    game.AddCallbackSnippet("greet", "glade", "talk");
    game.RemoveCallbackSnippet("absent");
    EXPECT_THAT(log.lines, ElementsAre("Added greet", "Removed greet", "Added greet"));

    std::string script;
    EXPECT_TRUE(game.GetCallbackSnippetScript("greet", script));
    EXPECT_THAT(script, ::testing::HasSubstr("Say(\"hello\")"));
    const struct {
        const char * name;
        const char * location;
        const char * level;
    } refused[] = {{"greet", "glade", "talk,extra"}, {"greet", "glade", "missing"}, {"other", "glade", "talk"}};
    for (const auto & c : refused) {
        game.AddCallbackSnippet(c.name, c.location, c.level);
        EXPECT_FALSE(game.GetCallbackSnippetScript(c.name, script)) << c.name << " " << c.level;
    }
    EXPECT_FALSE(game.GetCallbackSnippetScript("unknown", script));
    std::vector<std::string> names;
    game.GetCallbackSnippetNames(names);
    // Each name is listed once however often it was added, and other appears even though it has no
    // script.
    EXPECT_THAT(names, ElementsAre("greet", "other"));
}

} // namespace
} // namespace TarnelCore
