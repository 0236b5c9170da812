/*
 * Drives a fixture game whose level script sits in room1 and checks what the script's hooks and
 * functions do to the game. GameScriptCallbacksTest builds the game: a passage "door" to room2
 * under the backgrounds "mid" and "top", with room2 starting the sound environment "rain".
 * LoopWith then runs one location loop, doing an action in a chosen frame and ending the loop with
 * LoopChooseLevel. HookEventsTest signals location and screen events straight into the game while
 * the script waits, and reads back what the hooks left in the event data. SnippetsTest follows
 * callback snippets and the scripts' budget through captured standard output. StoryFunctionsTest
 * covers remarks, tutorials, sound and overclocking, and resets the shared tutorial and clock
 * settings after each test.
 */
#include "game/script/GameScriptCallbacks.h"

#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/timing/RendererClock.h"
#include "engine/graphics/view/CoordConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/LuaSnippet.h"
#include "engine/sound/Sound.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectList.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelScript.h"
#include "game/flow/LocationManager.h"
#include "game/locations/FindLocObjectForScript.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/locations/LocationEventRecords.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/script/GameScriptCallbacksList.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/Remark.h"
#include "game/ui/RemarkUI.h"
#include "game/ui/TutorialPopup.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/sound/CadiSoundEngine.h"
#include "engine/sound/GameSound.h"

#include "support/FixtureGame.h"
#include "support/FuzzCorpus.h"
#include "support/LogCapture.h"
#include "support/OutsideTools.h"
#include "support/ScriptLevels.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Pair;
using zyn::test::FixtureGame;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::ScriptLevel;

// One frame of game time; a count of frames times this gives seconds, so 60 frames make 1 s, as
// the overclock tests use.
constexpr float c_FrameTime = 1.0f / 60.0f;
// The level name in both the level list and the key of LevelGameState, and so part of the
// "levels.xml: room1/WordListLevel" source name that the logged errors quote.
const char c_Level[] = "WordListLevel";
// A point of room1 where the backgrounds "top" and "mid" and the passage "door" lie one over
// the other, and one where only the passage lies.
const zyn::PointT<int> c_Pile(420, 150);
// x 420 lies within 400 to 440 in all three positions; y 150 lies within both the backgrounds' 130
// to 170 and the passage's 130 to 260, while y 240 lies only within the passage's.
const zyn::PointT<int> c_DoorOnly(420, 240);

// The fixture game playing "WordListLevel" of room1, whose folder also holds the pile at
// c_Pile: the passage "door" to room2 under the backgrounds "mid" and "top". Room2 plays in
// the sound environment "rain".
class GameScriptCallbacksTest : public ::testing::Test {
protected:
    // Must run before State, Room or LoopWith, which dereference game without checking it.
    void Start(const std::vector<ScriptLevel> & levels)
    {
        // The frame time is fixed so that seconds of script waits turn into known frame counts.
        FixtureGame::Options options;
        options.frameTime = c_FrameTime;
        // In this order, a click at c_Pile reaches "top" first and "mid" second, as the log in
        // AClickHandledByTheSecondObjectSkipsThePassage shows with indices 0 and 1.
        options.rooms[0].objects = {
            LayerXml("LocationPassage", "door")
                .Key("ExtractId", "20")
                .Key("Position", PositionText(400, 440, 130, 260))
                .Add(LayerXml("Image", "open").Key("Source", "gfx/white").Key("Position", PositionText(400, 440, 130, 260)))
                .Add(LayerXml("Image", "closed").Key("Source", "gfx/white").Key("Position", PositionText(400, 440, 130, 260))),
            LayerXml("Background", "mid").Key("Position", PositionText(400, 440, 130, 170)),
            LayerXml("Background", "top").Key("Position", PositionText(400, 440, 130, 170)),
        };
        // "Object20" addresses the passage through its ExtractId "20": it leads to room2 and
        // starts open.
        options.rooms[0].settings = "<Object20><GotoLocation>room2</GotoLocation><InitiallyOpen>true</InitiallyOpen>"
                                    "</Object20>";
        // Only room2 names an environment, so asking for "location/room2" gives "rain" while room1
        // has none to give.
        options.rooms[1].settings = "<CADIEnvironment><Start>rain</Start></CADIEnvironment>";
        // The old game is destroyed before the new one is built; plain assignment would build the
        // new one while the old one still lives. Tests that start a level twice depend on this.
        game.reset();
        game = zyn::test::StartScriptGame(options, levels, "room1", c_Level);
    }
    // One level in room1 with the given script; the last field of the level is left empty.
    void StartLevel(const std::string & script) { Start({{"room1", c_Level, script, ""}}); }

    GameState & State() const { return game->State(); }
    // FindLocation's result is dereferenced unchecked, so the name must be "room1" or "room2".
    Location & Room(const std::string & name) const { return *State().GetLocationManager().FindLocation(name); }
    // The state of c_Level as room1 keeps it, where scriptCheckpoint tells whether the script has
    // run to its end.
    LevelGameState & LevelState() const { return Room("room1").GetGameState().GetLevelGameState(c_Level); }
    // Runs one location loop, doing the action in the given frame and ending the loop with 17
    // some frames later.
    int LoopWith(int frame, const std::function<void()> & action, int frames = 30)
    {
        // Frames are counted from the loop's start, so LoopWith(5, action) calls the action in
        // frame 5 and asks for the end in frame 35.
        const int start = game->GetFrameCount();
        // Replaces any earlier onFrame; the copied action stays valid after LoopWith returns.
        game->onFrame = [=](FixtureGame & g) {
            const int count = g.GetFrameCount() - start;
            // The count passes each value once, so the action runs exactly once.
            if (count == frame) {
                action();
            }
            // ">=" keeps asking for the end in every frame after the bound until the loop stops.
            if (count >= frame + frames) {
                g.gameScreen->EndLoop(LoopChooseLevel, std::string());
            }
        };
        // Gives back what EndLoop set, LoopChooseLevel, unless the loop ends some other way.
        return game->runner->RunLocationLoop();
    }
    std::string Value(const std::string & name) const { return State().GetStateValue(name); }

    // Null until Start; every helper above reaches the game through it.
    std::unique_ptr<FixtureGame> game;
};

// Appends the hook's arguments to the state value "log", each call ending with ";".
const char c_Logger[] = "function Log(...) local line = '' "
                        "for i = 1, select('#', ...) do line = line .. tostring(select(i, ...)) .. ' ' end "
                        "SetStateValue('log', GetStateValue('log') .. line .. ';') end\n";

// The hook returns true only for index 1: "top" at index 0 is refused, "mid" at index 1 takes the
// click, so the passage below never hears it and OnPassageWantEnter logs nothing.
TEST_F(GameScriptCallbacksTest, AClickHandledByTheSecondObjectSkipsThePassage)
{
    StartLevel(std::string(c_Logger) +
               "function OnObjectClicked(name, index) Log('click', name, index) return index == 1 end\n"
               "function OnPassageWantEnter(name) Log('enter', name) return true end");
    // The click comes in frame 5, while the script has already run, and the loop ends 30 frames
    // later.
    EXPECT_EQ(LoopWith(5, [this] { game->ClickAt(c_Pile); }), LoopChooseLevel);
    // Each argument is followed by a space and each call by ";", which gives "click top 0 ;".
    EXPECT_EQ(Value("log"), "click top 0 ;click mid 1 ;");
    EXPECT_EQ(State().GetCurrentLocationName(), "room1");
}

// A hook that returns nil counts as a refusal: it is called, as the log shows, yet the player
// stays in room1. A hook that fails instead leaves the entry allowed.
TEST_F(GameScriptCallbacksTest, AHookThatReturnsNothingKeepsThePlayerInTheLocation)
{
    // The click at c_DoorOnly misses both backgrounds, so the passage gets it.
    StartLevel(std::string(c_Logger) + "function OnPassageWantEnter(name) Log('enter', name) end");
    EXPECT_EQ(LoopWith(5, [this] { game->ClickAt(c_DoorOnly); }), LoopChooseLevel);
    EXPECT_EQ(Value("log"), "enter door ;");
    EXPECT_EQ(State().GetCurrentLocationName(), "room1");
}

// The level script's hooks, called on events signalled as the location and the screens
// signal them, while the script itself waits.
class HookEventsTest : public GameScriptCallbacksTest {
protected:
    // Runs the check in the first frame of the level script's wait.
    void WhileWaiting(const std::string & hooks, const std::function<void()> & check)
    {
        // WaitTime(1) holds the script for 60 frames; LoopWith(1, check, 1) runs the check in
        // frame 1 and ends the loop in frame 2, well inside the wait.
        StartLevel(std::string(c_Logger) + hooks + "\nWaitTime(1)");
        LoopWith(1, check, 1);
    }
    void Click(const std::vector<std::string> & names, ObjectClickInfo & info) const
    {
        // The list is a local and info.objects points at it, so info is only good while Signal
        // runs.
        LocObjectList objects;
        for (const std::string & name : names) {
            objects.push_back(Object(name));
        }
        info.objects = &objects;
        Room("room1").Signal(&LocationEventSink::OnObjectClicked, Room("room1"), &info);
    }
    zyn::RefCounterPtr<LocObject> Object(const std::string & name) const
    {
        zyn::RefCounterPtr<LocObject> object;
        // The found flag is ignored; a name with no object gives an empty pointer.
        FindLocObjectForScript(object, Room("room1"), name);
        return object;
    }
    // "mid" is always the dragged name. The result starts as before, so the caller sees whether
    // the hook changed it or left it.
    e_CombineResult Combine(const std::vector<std::string> & targets, e_CombineResult before = CombineWrong) const
    {
        ObjectCombineInfo info;
        info.draggedName = "mid";
        for (const std::string & name : targets) {
            info.hitObjects.push_back(Object(name));
        }
        info.result = before;
        Room("room1").Signal(&LocationEventSink::OnObjectCombine, Room("room1"), &info);
        return info.result;
    }
    // The name starts as before and a sink may overwrite it; whatever it holds after Signal is
    // returned.
    std::string Environment(const std::string & before = "own") const
    {
        std::string name = before;
        game->runner->GetLocationScreen()->GetScreenEvents().Signal(
            &LocationScreenEventSink::OnLocationWantEnvironment, *game->runner->GetLocationScreen(), name);
        return name;
    }
    // The pointer is passed by address so that a hook can replace the dragged object; the returned
    // name is the one that ends up dragged.
    std::string Dragged(const std::string & answer) const
    {
        zyn::RefCounterPtr<LocObject> dragged = Object("mid");
        lastAnswer = answer;
        Room("room1").Signal(&LocationEventSink::OnDragStarting, Room("room1"), &dragged);
        return dragged->GetName();
    }

    mutable std::string lastAnswer;
};

// For each target in turn the hook is asked until an answer other than wrong. "failedkeep,r1,r2"
// gives CombineFailedAndKept and shows a remark without adding a waited operation. "nonsense" on
// "door" moves on to the next target.
TEST_F(HookEventsTest, CombineAnswersGiveTheResultAndShowTheirRemarkWithoutWaiting)
{
    WhileWaiting("function OnObjectCombine(dragged, target) Log(dragged, target) "
                 "if target == 'top' then return 'failedkeep,r1,r2' end "
                 "if target == 'a' then return 'accepted' end return 'nonsense' end",
                 [this] {
                     // The count before the drop, so the check after it shows the remark did not
                     // make anything wait.
                     const std::size_t ops = game->gameScreen->GetWaitedOpCount();
                     EXPECT_EQ(Combine({"door", "top"}), CombineFailedAndKept);
                     EXPECT_TRUE(game->gameScreen->GetGameUI().GetRemark()->GetUI().IsShowing());
                     EXPECT_EQ(game->gameScreen->GetWaitedOpCount(), ops);
                     // The walk stops at the accepted target.
                     EXPECT_EQ(Combine({"door", "a", "top"}), CombineAccepted);
                     // A drop on nothing takes the answer whatever came before.
                     EXPECT_EQ(Combine({}, CombineAccepted), CombineWrong);
                 });
    // Traced from the drops: door then top, door then a (top is never asked), then one call with
    // an empty target. The empty second argument adds a lone space, hence "mid  ;".
    EXPECT_EQ(Value("log"), "mid door ;mid top ;mid door ;mid a ;mid  ;");
}

// With no hooks a drop on nothing still becomes CombineWrong, overriding CombineAccepted. Every
// other event keeps the value it came in with.
TEST_F(HookEventsTest, ADropOnNothingIsWrongWithoutAHookAndOtherEventsStayAsTheyWere)
{
    WhileWaiting("", [this] {
        EXPECT_EQ(Combine({}, CombineAccepted), CombineWrong);
        EXPECT_EQ(Combine({"top"}, CombineFailed), CombineFailed);
        EXPECT_EQ(Environment(), "own");
        EXPECT_EQ(Dragged(""), "mid");
        ObjectClickInfo info;
        Click({"top"}, info);
        EXPECT_FALSE(info.handled);
    });
}

// Only "top" replaces "mid". A passage ("door"), an unknown name, an empty answer and "mid" itself
// all leave "mid" dragged.
TEST_F(HookEventsTest, ADragTakesOnlyAnotherBackgroundThatTheHookNames)
{
    // The hook returns the state value "answer", so each case sets it first.
    WhileWaiting("function OnDragStarting(name) return GetStateValue('answer') end", [this] {
        for (const auto & c : {std::make_pair("top", "top"), std::make_pair("door", "mid"), std::make_pair("none", "mid"),
                               std::make_pair("", "mid"), std::make_pair("mid", "mid")}) {
            State().SetStateValue("answer", c.first);
            EXPECT_EQ(Dragged(c.first), c.second) << c.first;
        }
    });
}

// "location/NAME" takes that location's own environment and leaves "own" when the location has
// none or does not exist. An empty answer also leaves "own". Any other text, such as "wind", is
// taken as the environment's name.
TEST_F(HookEventsTest, TheEnvironmentOfAnotherLocationOrANamedOne)
{
    WhileWaiting("function OnLocationWantEnvironment() return GetStateValue('answer') end", [this] {
        for (const auto & c : {std::make_pair("location/room2", "rain"), std::make_pair("location/room1", "own"),
                               std::make_pair("location/nowhere", "own"), std::make_pair("", "own"),
                               std::make_pair("wind", "wind")}) {
            State().SetStateValue("answer", c.first);
            EXPECT_EQ(Environment(), c.second) << c.first;
        }
    });
}

// Each hook either raises an error or, for OnDragStarting, is a number rather than a function.
// Every event keeps its value from before the hook, and each failure is logged with the hook's
// name and the level's source name.
TEST_F(HookEventsTest, AFailingHookIsLoggedAndLeavesTheEventAsItWas)
{
    zyn::test::LogCapture log;
    WhileWaiting("function OnObjectClicked() error('no click') end\n"
                 "function OnPassageWantEnter() error('no entry') end\n"
                 "function OnLocationWantEnvironment() error('no sound') end\n"
                 "function OnObjectCombine() error('no drop') end\n"
                 "OnDragStarting = 5",
                 [this] {
                     ObjectClickInfo info;
                     Click({"top", "mid"}, info);
                     EXPECT_FALSE(info.handled);
                     PassageEnterRequest request;
                     request.passage = Object("door").Get();
                     Room("room1").Signal(&LocationEventSink::OnPassageWantEnter, Room("room1"), &request);
                     // Unlike a hook that returns nothing, a failing one does not refuse the
                     // entry.
                     EXPECT_TRUE(request.allowed);
                     EXPECT_EQ(Environment(), "own");
                     EXPECT_EQ(Combine({"top"}), CombineWrong);
                     EXPECT_EQ(Dragged("top"), "mid");
                 });
    const auto errors = log.Records();
    EXPECT_THAT(errors, Contains(Pair(zyn::e_LogRecord::Error, HasSubstr("'OnObjectClicked' of levels.xml: room1/WordListLevel failed: levels.xml: room1/WordListLevel:1: no click"))));
    EXPECT_THAT(errors, Contains(Pair(zyn::e_LogRecord::Error, HasSubstr("'OnPassageWantEnter' of levels.xml: room1/WordListLevel failed"))));
    // A global that holds a number fails at the call itself, with Lua's own message.
    EXPECT_THAT(errors, Contains(Pair(zyn::e_LogRecord::Error, HasSubstr("'OnDragStarting' of levels.xml: room1/WordListLevel failed: attempt to call a number value"))));
}

} // namespace
} // namespace TarnelCore

namespace TarnelCore {
namespace {

// Five bodies (a table, three values, errors with a string and a table, no value) are tried on
// every hook. Each is tried on the level's machine through WhileWaiting and on a second machine
// read by a GameScriptCallbacks named "probe". After each event the probe's stack must be empty
// again.
TEST_F(HookEventsTest, EveryHookLeavesTheLuaStackAsItFoundIt)
{
    // WhileWaiting starts a new game for each body.
    for (const char * body : {"return {}", "return 1, 2, 3", "error('x')", "error({})", "return"}) {
        SCOPED_TRACE(body);
        WhileWaiting("", [this, body] {
            std::string hooks;
            for (const char * hook : {"OnObjectClicked", "OnPassageWantEnter", "OnDragStarting", "OnObjectCombine",
                                      "OnLocationWantEnvironment", "OnStateFlagChanged", "f"}) {
                hooks += std::string("function ") + hook + "() " + body + " end\n";
            }
            // The same script holds the functions for every hook name, all with the current body.
            const zyn::RefCounterPtr<zyn::LuaMachine> machine = game->runner->GetScript().CreateMachine(*game->runner, hooks);
            game->runner->GetScript().RegisterFunctions(*machine);
            // Running the chunk defines the functions as globals; it has to happen before any
            // event reaches the probe.
            ASSERT_TRUE(machine->Execute(0, nullptr));
            // The callbacks must be built after the chunk has run, so that its functions already
            // exist.
            const zyn::RefCounterPtr<GameScriptCallbacks> probe(new GameScriptCallbacks(*game->runner, *machine, "probe"));
            const std::vector<std::function<void()>> events = {
                [this] { ObjectClickInfo info; Click({"top", "mid"}, info); },
                [this] { PassageEnterRequest request; request.passage = Object("door").Get();
                         Room("room1").Signal(&LocationEventSink::OnPassageWantEnter, Room("room1"), &request); },
                [this] { Dragged(""); },
                [this] { Combine({"top", "door"}); Combine({}); },
                [this] { Environment(); },
                [this] { State().SetStateFlag("z", true); },
                [this] { SnippetFunctionCall call{"probe", "f", {"1", "2"}};
                         State().Signal(&GameStateEventSink::OnSnippetFunctionCalled, State(), call); },
            };
            for (std::size_t k = 0; k < events.size(); ++k) {
                events[k]();
                // The machine converts to the lua_State pointer that lua_gettop takes.
                EXPECT_EQ(lua_gettop(*machine), 0) << "event " << k;
            }
        });
    }
}

} // namespace
} // namespace TarnelCore

namespace TarnelCore {
namespace {

// A level text written with CR LF line ends, holding its snippets in long comments. Each
// snippet counts its calls in a global, so that a count shows whether its state is fresh.
const char c_SnippetLevel[] =
    "AddCallbackSnippet('watch')\r\nSetStateFlag('x')\r\nAddCallbackSnippet('once')\r\n"
    "SetStateFlag('p')\r\nSetStateFlag('q')\r\n"
    "--[[snippet watch\r\ncalls = 0\r\nfunction OnStateFlagChanged(name)\r\n"
    "  calls = calls + 1\r\n  Trace('flag ' .. name .. ' ' .. calls)\r\nend\r\n]]\r\n"
    "--[[snippet once\r\nfunction OnStateFlagChanged(name) RemoveCallbackSnippet('once') "
    "Trace('once ' .. name) end\r\n]]\r\n"
    "--[[snippet broken\r\nfunction ( end\r\n]]\r\n";

// The names of the callback snippets the game state holds now; tests compare them in that order.
std::vector<std::string> SnippetNames(const GameState & state)
{
    std::vector<std::string> names;
    state.GetCallbackSnippetNames(names);
    return names;
}

// Tests of callback snippets; each runs through Printed, so a test's checks rest on what the
// scripts Trace.
class SnippetsTest : public GameScriptCallbacksTest {
protected:
    // Standard output of one location loop, doing the action in its fifth frame. The count
    // ends the snippets that spend: the frame bound and the time limit, which a slow processor
    // or build (the sanitizers') would bring first, are held out of its reach.
    std::string Printed(const std::function<void()> & action = [] {})
    {
        // With the frame bound and time limit far out of reach, only the instruction count stops a
        // spending script.
        game->runner->GetScript().GetBudget().SetFrameLimit(3600.0, 3600.0);
        game->runner->GetScript().GetBudget().SetTimeLimit(600.0);
        ::testing::internal::CaptureStdout();
        // The action runs in frame 5 and the loop ends in frame 10.
        EXPECT_EQ(LoopWith(5, action, 5), LoopChooseLevel);
        return ::testing::internal::GetCapturedStdout();
    }
};

// "watch" hears x as its first call. Then "once" is added, and for p "watch" and "once" hear it in
// that order, and "once" removes itself. Only "watch" hears q, which makes its third call.
TEST_F(SnippetsTest, ASnippetHearsFlagsInEveryLoopAndAfterALoadInAnotherLocation)
{
    StartLevel(c_SnippetLevel);
    // The snippets hear the flags in the order they were added; "once" only the first.
    EXPECT_EQ(Printed(), "flag x 1\nflag p 2\nonce p\nflag q 3\n");
    EXPECT_THAT(SnippetNames(State()), ElementsAre("watch"));

    // Saving, restarting and loading in this order shows that the list comes back from the save
    // and not from memory: the restart empties it.
    State().SaveGameState();
    State().RestartGame(true);
    EXPECT_THAT(SnippetNames(State()), ElementsAre());
    State().LoadGameState();
    // The snippet was added in room1's level, yet it still hears flags while room2 plays.
    State().SetCurrentLocation("room2");
    game->runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    // The count starts again at 1, so the loaded snippet runs with fresh globals rather than the
    // ones from before the save.
    EXPECT_EQ(Printed([this] { State().SetStateFlag("y", true); }), "flag y 1\n");
}

// "ghost" names no snippet and "broken" cannot compile; both are dropped when the loop starts,
// "watch" runs. Then a script that adds a missing snippet itself stops with an exception.
TEST_F(SnippetsTest, ASnippetThatCannotLoadIsSkippedAndRemovedAtTheLoopsStartAndRefusedWhenAdded)
{
    StartLevel("SetStateFlag('x')\n--[[snippet watch\nfunction OnStateFlagChanged(n) Trace('flag ' .. n) end\n]]\n"
               "--[[snippet broken\nfunction ( end\n]]");
    // Added before the loop runs, so their loading happens at the loop's start.
    State().AddCallbackSnippet("ghost", "room1", c_Level);
    State().AddCallbackSnippet("broken", "room1", c_Level);
    State().AddCallbackSnippet("watch", "room1", c_Level);
    zyn::test::LogCapture log;
    // Only "watch" hears the script's flag x.
    EXPECT_EQ(Printed(), "flag x\n");
    EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Error,
                                             "Callback snippet 'ghost' skipped and removed: No snippet with name: 'ghost'.")));
    EXPECT_THAT(SnippetNames(State()), ElementsAre("watch")) << "a snippet that failed is not saved";

    // A new game, so the names left from the first half are gone.
    StartLevel("AddCallbackSnippet('nope')");
    try {
        // The exception is expected to leave RunLocationLoop; if the loop returns, the test fails.
        game->runner->RunLocationLoop();
        ADD_FAILURE() << "the script went on";
    } catch (const zyn::Exception & e) {
        EXPECT_THAT(e.GetErrorMessage(), HasSubstr("No snippet with name: 'nope'."));
    }
    EXPECT_THAT(SnippetNames(State()), ElementsAre());
}

// The level's hook spends the scripts' budget; the snippet's hook, refused in that frame, is
// called in the next and spends it too: both stop, neither is called again, and the snippet
// is gone from the game state.
TEST_F(SnippetsTest, HooksThatSpendTheBudgetAreRemovedAndTheirSnippetIsNotSaved)
{
    // The level's hook and the snippet "burn" both loop forever on every flag; y and z are set in
    // the same frame.
    StartLevel("function OnStateFlagChanged(n) while true do end end\nAddCallbackSnippet('burn')\n"
               "--[[snippet burn\nfunction OnStateFlagChanged(n) while true do end end\n]]");
    zyn::test::LogCapture log;
    Printed([this] {
        State().SetStateFlag("y", true);
        State().SetStateFlag("z", true);
    });
    EXPECT_THAT(SnippetNames(State()), ElementsAre());
    const std::string level = "levels.xml: room1/WordListLevel";
    const auto records = log.Records();
    // Exactly two removals: the level's hook and the snippet's hook, each stopped once.
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const auto & record) { return record.second.find("stopped and removed") != std::string::npos; }),
              2);
    EXPECT_THAT(records, Contains(Pair(zyn::e_LogRecord::Error,
                                       HasSubstr("Script function 'OnStateFlagChanged' of " + level +
                                                 " stopped and removed: " + level + ":1: the script ran"))));
    EXPECT_THAT(records, Contains(Pair(zyn::e_LogRecord::Error, "Callback snippet 'burn' of " + level +
                                                                    " snippet burn removed: it used up the scripts' budget.")));
}

// Only the state that spends the budget pays. A hook that finds it spent by another is called
// after the frame with the arguments it had, in their order, and its snippet stays; one that
// passes the count after a spender, and one whose snippet function spent the budget, run on
// to their ends and stay too. The log names only the spender.
TEST_F(SnippetsTest, OnlyTheStateThatSpendsTheBudgetIsStoppedAndRemoved)
{
    // Each case names the innocent snippet that must stay and a text found only in the spender's
    // error.
    const std::string level = std::string("levels.xml: room1/") + c_Level;
    struct Case {
        const char * name;
        std::string script;
        std::vector<std::string> flags;
        const char * printed;
        const char * innocent;
        std::string spender;
    };
    // In the first case the level's hook spends the budget and "calm" is called later with y then
    // z. In the second, "burn" spends it inside a call from "caller", which still runs to "after".
    // In the third, the level's hook uses most of the count and "calm" passes it.
    const Case cases[] = {
        {"a hook refused after the level's spent the budget",
         "function OnStateFlagChanged(n) while true do end end\nAddCallbackSnippet('calm')\n"
         "--[[snippet calm\nfunction OnStateFlagChanged(n) Trace('calm ' .. n) end\n]]",
         {"y", "z"}, "calm y\ncalm z\n", "calm", "Script function 'OnStateFlagChanged' of " + level + " stopped"},
        {"a hook cut short by the snippet function it called",
         "AddCallbackSnippet('caller')\nAddCallbackSnippet('burn')\n"
         "--[[snippet caller\nfunction OnStateFlagChanged(n) Trace('before ' .. n) CallSnippetFunction('burn', 'Burn') "
         "for i = 1, 100000 do end Trace('after ' .. n) end\n]]\n"
         "--[[snippet burn\nfunction Burn() while true do end end\n]]",
         {"y"}, "before y\nafter y\n", "caller", "Script function 'Burn' of " + level + " snippet burn stopped"},
        {"a calm hook that passes the count after a spender of nearly all of it",
         "function OnStateFlagChanged(n) for i = 1, 9900000 do end end\nAddCallbackSnippet('calm')\n"
         "--[[snippet calm\nfunction OnStateFlagChanged(n) for i = 1, 200000 do end Trace('calm ' .. n) end\n]]",
         {"y", "z"}, "calm y\ncalm z\n", "calm",
         "Script function 'OnStateFlagChanged' of " + level + " stopped and removed: " + level +
             ": the script ran 10000000 instructions"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(c.script);
        zyn::test::LogCapture log;
        EXPECT_EQ(Printed([this, &c] {
                      for (const std::string & flag : c.flags) {
                          State().SetStateFlag(flag, true);
                      }
                  }),
                  c.printed);
        // Only the innocent snippet is left in the game state.
        EXPECT_EQ(SnippetNames(State()), std::vector<std::string>{c.innocent});
        std::vector<std::string> errors;
        for (const auto & record : log.Records()) {
            if (record.first == zyn::e_LogRecord::Error) {
                errors.push_back(record.second);
            }
        }
        EXPECT_THAT(errors, Contains(HasSubstr(c.spender)));
        // No error names the innocent snippet, so it was neither stopped nor blamed.
        EXPECT_THAT(errors, Each(Not(HasSubstr(std::string("snippet ") + c.innocent))));
    }
}

// Saved snippets load at the loop's start within the bounds of the level's scripts together:
// the one whose first lines spent most of the count is stopped and leaves the save, the calm
// one that passed the count stays, and one that would load once the count is spent loads
// after the next frame and stays too.
TEST_F(SnippetsTest, SavedSnippetsStartWithinTheLevelsBoundsAndOnlyTheSpenderLeavesTheSave)
{
    const std::string level = std::string("levels.xml: room1/") + c_Level;
    // Each snippet does its work at load time, in its first lines, not in a hook. "a_spender"
    // loads first and uses most of the count, "b_calm" passes the count, and "c_late" would load
    // once the count is spent.
    StartLevel("--[[snippet a_spender\nfor i = 1, 9900000 do end\n"
               "function OnStateFlagChanged(n) Trace('spender ' .. n) end\n]]\n"
               "--[[snippet b_calm\nfor i = 1, 200000 do end\nfunction OnStateFlagChanged(n) Trace('calm ' .. n) end\n]]\n"
               "--[[snippet c_late\nfunction OnStateFlagChanged(n) Trace('late ' .. n) end\n]]");
    // Added in this order, which is also the order in which they load at the loop's start.
    for (const char * name : {"a_spender", "b_calm", "c_late"}) {
        State().AddCallbackSnippet(name, "room1", c_Level);
    }
    zyn::test::LogCapture log;
    // The spender never prints: it was stopped during loading, before its hook could hear y.
    EXPECT_EQ(Printed([this] { State().SetStateFlag("y", true); }), "calm y\nlate y\n");
    EXPECT_THAT(SnippetNames(State()), ElementsAre("b_calm", "c_late"));
    EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Error,
                                             "Callback snippet 'a_spender' stopped and removed: " + level +
                                                 " snippet a_spender: the script ran 10000000 instructions without "
                                                 "letting the game go on")));
}

// An empty snippet name calls into the level script itself. The 1 arrives as a string, so both
// types are "string". Forty arguments pass; 4000 do not fit on the stack, so that call is skipped
// and logged. The call to the unknown "other" prints nothing.
TEST_F(SnippetsTest, CallSnippetFunctionPassesTextsAndNeverOverrunsTheStack)
{
    StartLevel("function f(a, b) Trace(type(a) .. ' ' .. type(b) .. ' ' .. a .. b) end\n"
               "function g(...) Trace('count ' .. select('#', ...)) end\n"
               "local many = {} for i = 1, 40 do many[i] = i end\n"
               "CallSnippetFunction('', 'f', 1, 'a')\n"
               "CallSnippetFunction('', 'g', unpack(many))\n"
               "for i = 41, 4000 do many[i] = i end\n"
               "CallSnippetFunction('', 'g', unpack(many))\n"
               "CallSnippetFunction('other', 'f', 1, 'a')\n");
    zyn::test::LogCapture log;
    // "1a" joins the two texts; the skipped 4000-argument call and the "other" call add no line.
    EXPECT_EQ(Printed(), "string string 1a\ncount 40\n");
    EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Error,
                                             "Script function 'g' skipped: no room for its arguments on the Lua stack.")));
}

// Each snippet body cut from c_SnippetLevel is written in binary mode, keeping its CR LF line
// ends, and must pass luac's parse-only check.
TEST_F(SnippetsTest, LuacAcceptsEverySnippetThatTheLevelTextsHold)
{
    zyn::test::TempFolder folder;
    for (const char * name : {"watch", "once"}) {
        std::string body;
        // The body is what lies between the "--[[snippet NAME" line and the closing "]]".
        ASSERT_TRUE(zyn::ExtractLuaSnippet(name, c_SnippetLevel, body)) << name;
        const std::string path = folder / (std::string(name) + ".lua");
        std::ofstream(path, std::ios::binary) << body;
        EXPECT_EQ(zyn::test::RunCommand("luac5.1 -p " + zyn::test::QuoteForShell(path)), 0) << body;
    }
}

} // namespace
} // namespace TarnelCore

namespace TarnelCore {
namespace {

// The functions for remarks, tutorials, sound and the rest, from level scripts.
class StoryFunctionsTest : public GameScriptCallbacksTest {
protected:
    // Calls the level script's function name from the test, as a snippet call would.
    void CallScript(const std::string & name) const
    {
        // The empty snippet name addresses the level script, as in CallSnippetFunction('', ...).
        const SnippetFunctionCall call{"", name, {}};
        State().Signal(&GameStateEventSink::OnSnippetFunctionCalled, State(), call);
    }
    // The setting lives in a process-wide instance, so it outlives the fixture game; TearDown
    // turns it back off.
    void SetTutorials(bool enabled) const { GameExtraSettingsObserver::Instance().SetTutorialEnabled(enabled); }
    // Runs a level whose script is the text, with tutorials on and the script function
    // Close() closing them, calls Close() in the fifth frame, and gives the one tutorial popup
    // that opened meanwhile; null when not exactly one did.
    zyn::ScreenRefCounterPtr<TutorialPopup> RunTutorialUntilClosed(const std::string & script);
    // Both the tutorial setting and the clock's overclocking are global and would carry into later
    // tests.
    void TearDown() override
    {
        SetTutorials(false);
        zyn::RendererClock::SetOverclocking(1.0f);
    }
};

// Remembers the tutorial popups that open.
class TutorialWatch : public zyn::ScreenEventSink {
public:
    // Every shown screen passes here; dynamic_cast keeps only tutorial popups.
    void OnScreenShow(zyn::Screen & screen) override
    {
        if (auto * popup = dynamic_cast<TutorialPopup *>(&screen)) {
            popups.push_back(popup);
        }
    }
    // Counted references keep each popup alive after it closes, so the test can still read its
    // placement.
    std::vector<zyn::ScreenRefCounterPtr<TutorialPopup>> popups;
};

// The watch is a local, so it must be removed from the sinks before it goes out of scope.
zyn::ScreenRefCounterPtr<TutorialPopup> StoryFunctionsTest::RunTutorialUntilClosed(const std::string & script)
{
    // Close is put before the script so that CallScript("Close") finds it.
    StartLevel("function Close() CloseTutorial() end\n" + script);
    SetTutorials(true);
    TutorialWatch watch;
    game->manager->GetScreenEvents().AddSink(watch);
    EXPECT_EQ(LoopWith(5, [this] { CallScript("Close"); }), LoopChooseLevel);
    game->manager->GetScreenEvents().RemoveSink(watch);
    // Checked here and also answered with an empty pointer, so callers only ASSERT that it is set.
    EXPECT_EQ(watch.popups.size(), 1u);
    return watch.popups.size() == 1 ? watch.popups[0] : zyn::ScreenRefCounterPtr<TutorialPopup>();
}

// WaitTime(4) at factor 4 passes in one second, that is 60 frames of 1/60 s. Once the script ends,
// both the music volume's user term and the clock's factor are back where they started.
TEST_F(StoryFunctionsTest, TheMusicVolumeComesBackAndOverclockedWaitsTakeAQuarterOfTheFrames)
{
    StartLevel("SetSoundVolume('music', 0.2) WaitTime(0.1) SetSoundVolume('music', 0.5) "
               "SetStateValue('volume', GetSoundVolume('music')) Overclock(4) SetStateFlag('fast') WaitTime(4)");
    zyn::Sound & sound = zyn::Sound::Instance();
    const float before = sound.GetVolumeTerm(zyn::e_SoundType::Music, zyn::e_VolumeTerm::User);
    float during = -1.0f;
    int fastFrames = 0;
    // The loop ends in the first frame where scriptCheckpoint is -1, meaning the script has run to
    // its end. Until then the frames after "fast" are counted.
    game->onFrame = [&](FixtureGame & g) {
        if (LevelState().scriptCheckpoint == -1) {
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        } else if (State().GetStateFlag("fast")) {
            during = sound.GetVolumeTerm(zyn::e_SoundType::Music, zyn::e_VolumeTerm::User);
            ++fastFrames;
        }
    };
    EXPECT_EQ(game->runner->RunLocationLoop(), LoopChooseLevel);
    EXPECT_FLOAT_EQ(during, 0.5f);
    EXPECT_FLOAT_EQ(sound.GetVolumeTerm(zyn::e_SoundType::Music, zyn::e_VolumeTerm::User), before);
    EXPECT_NEAR(fastFrames * c_FrameTime, 1.0f, 0.05f);
    EXPECT_EQ(zyn::RendererClock::GetOverclocking(), 1.0f);
    // "volume" was read while the user term was 0.5. Dividing today's volume by the restored term
    // and multiplying by 0.5 predicts it: a volume of 0.8 with a term of 1 predicts 0.4.
    EXPECT_FLOAT_EQ(std::stof(Value("volume")), sound.GetVolume(zyn::e_SoundType::Music) * 0.5f / before);
}

TEST_F(StoryFunctionsTest, ACueStartsAndATildeStopsIt)
{
    // CadiEvent('') is part of the script; the checks only follow the cues of "ingame".
    StartLevel("CadiEvent('') CadiEvent('ingame') SetStateFlag('on') WaitTime(0.5) CadiEvent('~ingame') WaitTime(0.5)");
    // Checked after StartLevel because the sound context exists only once a game does.
    if (!game->context->HasSound()) {
        GTEST_SKIP() << "no sound engine";
    }
    std::vector<std::size_t> running;
    game->onFrame = [&](FixtureGame & g) {
        std::vector<zyn::RefCounterPtr<zyn::CadiSound>> cues;
        g.context->GetSound().CadiEngine().GetRunningSounds(zyn::CadiSoundPredicateForEvent("ingame"), false, cues);
        // A count is recorded only when it changes, so (1, 0) means one cue ran, then none, and
        // never two.
        if (running.empty() || running.back() != cues.size()) {
            running.push_back(cues.size());
        }
        if (LevelState().scriptCheckpoint == -1) {
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(game->runner->RunLocationLoop(), LoopChooseLevel);
    EXPECT_THAT(running, ElementsAre(1u, 0u));
}

// A cue started again and again replaces the one that plays: one cue of the event runs, not
// one for each call.
TEST_F(StoryFunctionsTest, ACueStartedAgainReplacesTheOneThatPlays)
{
    // Fifty starts in one go; the most cues seen in any frame must be one.
    StartLevel("for i = 1, 50 do CadiEvent('ingame') end WaitTime(0.5)");
    if (!game->context->HasSound()) {
        GTEST_SKIP() << "no sound engine";
    }
    std::size_t most = 0;
    game->onFrame = [&](FixtureGame & g) {
        std::vector<zyn::RefCounterPtr<zyn::CadiSound>> cues;
        g.context->GetSound().CadiEngine().GetRunningSounds(zyn::CadiSoundPredicateForEvent("ingame"), false, cues);
        most = std::max(most, cues.size());
        if (LevelState().scriptCheckpoint == -1) {
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(game->runner->RunLocationLoop(), LoopChooseLevel);
    EXPECT_EQ(most, 1u);
}

// Direction "se" gives the direction (1, 1). The third argument becomes the position and the
// fourth the translation. The flag "closed" shows the wait ended when Close was called in frame 5.
TEST_F(StoryFunctionsTest, ATutorialPointsSouthEastAtItsPointUntilCloseTutorial)
{
    const zyn::ScreenRefCounterPtr<TutorialPopup> shown =
        RunTutorialUntilClosed("Tutorial('t1', 'se', '100,200', '5,6', false) WaitOneOp('tutorial') "
                               "SetStateFlag('closed')");
    ASSERT_TRUE(shown);
    TutorialPopup & popup = *shown.Get();
    EXPECT_EQ(popup.GetDirection(), zyn::PointT<int>(1, 1));
    EXPECT_EQ(popup.Placement().GetCenter(), zyn::PointT<float>(1.0f, 1.0f));
    EXPECT_EQ(popup.Placement().GetPositionTerm(zyn::e_ValueTerm::Term0), zyn::PointT<float>(100.0f, 200.0f));
    EXPECT_EQ(popup.Placement().GetTranslationTerm(zyn::e_ValueTerm::Term0), zyn::PointT<float>(5.0f, 6.0f));
    EXPECT_TRUE(State().GetStateFlag("closed"));
    // No operation is left waiting once the popup has closed.
    EXPECT_EQ(game->gameScreen->GetWaitedOpCount(), 0u);
}

// Tutorials that are not modal, shown many times a frame, replace one another: one operation
// waits for one popup (which closes with it), whatever the script asks, so that the frames do
// not pile up popups to step and draw.
TEST_F(StoryFunctionsTest, ATutorialThatIsNotModalReplacesTheOneShown)
{
    // Five frames of fifty non-modal tutorials each; then "done" is set, and the wait for the last
    // tutorial follows.
    StartLevel("for frame = 1, 5 do for i = 1, 50 do Tutorial('t' .. i, 'se', '100,200', '0,0', false) end "
               "WaitTime(0.05) end SetStateFlag('done') WaitOneOp('tutorial')");
    SetTutorials(true);
    std::size_t mostWaited = 0;
    game->onFrame = [&](FixtureGame & g) {
        // Fifty popups made a frame are not what this weighs: on a slow build or a loaded
        // machine their making would pass the frame bound, which other tests hold.
        g.runner->GetScript().GetBudget().SetFrameLimit(3600.0, 3600.0);
        mostWaited = std::max(mostWaited, g.gameScreen->GetWaitedOpCount());
        // The loop ends when "done" is set, before the final WaitOneOp.
        if (State().GetStateFlag("done")) {
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(game->runner->RunLocationLoop(), LoopChooseLevel);
    EXPECT_EQ(mostWaited, 1u);
}

// "binding:NAME:x,y" points at the point at shares x, y of the bound element's rectangle;
// without the pair, or with an empty one, at its centre.
TEST_F(StoryFunctionsTest, ABindingTargetPointsAtItsAnchorWithinTheElement)
{
    // Each anchor is in shares of the Restart element's rectangle. For "1, 0.25" the point is the
    // right edge, a quarter of the way down; the space after the comma is accepted.
    struct Case {
        const char * target;
        zyn::PointT<float> anchor;
    };
    for (const Case & c : {Case{"binding:Restart", {0.5f, 0.5f}}, Case{"binding:Restart:", {0.5f, 0.5f}},
                           Case{"binding:Restart:0,0", {0.0f, 0.0f}}, Case{"binding:Restart:1, 0.25", {1.0f, 0.25f}}}) {
        SCOPED_TRACE(c.target);
        const zyn::ScreenRefCounterPtr<TutorialPopup> shown =
            RunTutorialUntilClosed(std::string("Tutorial('t1', 'n', '") + c.target +
                                   "', '', false) WaitOneOp('tutorial')");
        ASSERT_TRUE(shown);
        TutorialPopup & popup = *shown.Get();

        const GameUIScreen & ui = game->gameScreen->GetGameUI();
        zyn::RefCounterPtr<zyn::TObject> restart;
        ui.GetObjects().GetTypedObject("Restart", restart);
        // A zero width would make every anchor the same point, so the case would prove nothing.
        const zyn::RectT<float> rect = restart->GetGraphic()->GetPlacementRect(true);
        ASSERT_GT(rect.GetWidth(), 0.0f);
        const zyn::PointT<float> point(rect.left + rect.GetWidth() * c.anchor.x,
                                       rect.top + rect.GetHeight() * c.anchor.y);
        // The point is moved from the UI screen's world coordinates through window coordinates
        // into the popup's, where its position term lives.
        const zyn::PointT<float> expected =
            popup.GetCoordConv().WindowFloatToWorld(ui.GetCoordConv().WorldToWindowFloat(point));
        const zyn::PointT<float> placed = popup.Placement().GetPositionTerm(zyn::e_ValueTerm::Term0);
        EXPECT_NEAR(placed.x, expected.x, 0.01f);
        EXPECT_NEAR(placed.y, expected.y, 0.01f);
    }
}

// Once the window is closed a modal tutorial returns at once: a script that shows one again
// and again ends then, instead of spinning without frames.
TEST_F(StoryFunctionsTest, AModalTutorialShownAgainAndAgainEndsTheScriptOnceTheWindowIsClosed)
{
    // The level starts empty and its script is swapped for the corpus file's before the loop runs
    // it.
    StartLevel(std::string());
    State().GetLevelManager().FindLevelScript("room1", c_Level)->SetLuaScript(
        zyn::test::ReadCorpusFile("level_script/level-script-modal-tutorial-loop.lua"));
    SetTutorials(true);
    TutorialWatch watch;
    game->manager->GetScreenEvents().AddSink(watch);
    const int start = game->GetFrameCount();
    game->onFrame = [start](FixtureGame & g) {
        if (g.GetFrameCount() - start == 5) {
            // Quitting the game loop in frame 5 closes the window while the script keeps asking
            // for modal tutorials.
            g.context->QuitGameLoop();
        }
    };
    game->runner->RunLocationLoop();
    game->manager->GetScreenEvents().RemoveSink(watch);
    // One popup opened in all, despite the repeated requests.
    EXPECT_EQ(watch.popups.size(), 1u);
    EXPECT_EQ(LevelState().scriptCheckpoint, 0);
}

TEST_F(StoryFunctionsTest, NoTutorialWhileTutorialsAreOff)
{
    // Both forms of Tutorial, with and without the fifth argument, return at once while tutorials
    // are off. The script therefore reaches "done" in its first frame.
    StartLevel("Tutorial('t1', 'N', '1,1') Tutorial('t1', 'N', '1,1', '', false) SetStateFlag('done')");
    SetTutorials(false);
    TutorialWatch watch;
    game->manager->GetScreenEvents().AddSink(watch);
    int frames = 0;
    game->onFrame = [&frames](FixtureGame & g) {
        // Each frame asks for the end, so a single frame shows that nothing held the loop open.
        ++frames;
        g.gameScreen->EndLoop(LoopChooseLevel, std::string());
    };
    EXPECT_EQ(game->runner->RunLocationLoop(), LoopChooseLevel);
    game->manager->GetScreenEvents().RemoveSink(watch);
    EXPECT_TRUE(State().GetStateFlag("done"));
    EXPECT_TRUE(watch.popups.empty());
    EXPECT_EQ(frames, 1);
}

TEST_F(StoryFunctionsTest, AScriptWaitsForItsRemarkUntilCloseRemark)
{
    // Hush closes the remark from the test's side through a snippet call; "heard" is set only
    // after that.
    StartLevel("function Hush() CloseRemark() end\nRemark('hello', true) WaitOneOp('remark') SetStateFlag('heard')");
    bool showing = false;
    EXPECT_EQ(LoopWith(5,
                       [this, &showing] {
                           showing = game->gameScreen->GetGameUI().GetRemark()->GetUI().IsShowing();
                           CallScript("Hush");
                       }),
              LoopChooseLevel);
    EXPECT_TRUE(showing);
    EXPECT_TRUE(State().GetStateFlag("heard"));
}

TEST_F(StoryFunctionsTest, ActionRemarksSettingsTimeMusicEventsAndTrace)
{
    // Adding "r1" twice keeps one entry. Removing "r2" leaves an empty list under "mid". "r3" with
    // location "room2" goes to room2's "a". Removing "r9", which was never added, changes nothing.
    StartLevel("AddActionRemark('a', 'r1') AddActionRemark('a', 'r1') AddActionRemark('a', 'r2', 'mid') "
               "RemoveActionRemark('a', 'r2', 'mid') AddActionRemark('a', 'r3', '', 'room2') "
               "RemoveActionRemark('a', 'r9') AddActionRemark('nothing', 'r1')\n"
               "SetStateValue('platform', GetPlatformName()) SetStateFlag('expert', GetExpertMode()) "
               "SetStateValue('time', GetGameTime()) CadiMusic('tune') LogEvent('ev', 1, 'b') LogEvent('plain') "
               "Trace('hi')");
    // Added before the loop, so GetGameTime reads 3 and the value prints as "3".
    State().AddGameTime(3.0f);
    zyn::test::LogCapture log;
    ::testing::internal::CaptureStdout();
    // Everything runs in the script's first frame; the loop ends in frame 2.
    EXPECT_EQ(LoopWith(1, [] {}, 1), LoopChooseLevel);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "hi\n");

    zyn::RefCounterPtr<LocObject> inRoom1;
    zyn::RefCounterPtr<LocObject> inRoom2;
    ASSERT_TRUE(FindLocObjectForScript(inRoom1, Room("room1"), "a"));
    ASSERT_TRUE(FindLocObjectForScript(inRoom2, Room("room2"), "a"));
    EXPECT_THAT(inRoom1->GetActionRemarks(),
                ElementsAre(Pair("", ElementsAre("r1")), Pair("mid", ElementsAre())));
    EXPECT_THAT(inRoom2->GetActionRemarks(), ElementsAre(Pair("", ElementsAre("r3"))));
    EXPECT_EQ(Value("platform"), "PC");
    EXPECT_FALSE(State().GetStateFlag("expert"));
    EXPECT_EQ(Value("time"), "3");
    // CadiMusic sets the game state's music name.
    EXPECT_EQ(State().GetMusic(), "tune");
    EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Info, "LogEvent: 'ev' with parameters: 1,b")));
    EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Info, "LogEvent: 'plain'")));
}

TEST_F(StoryFunctionsTest, AFactorThatIsNotAboveZeroIsRefusedAndNoneIsNormalSpeed)
{
    // The refused factors, including 0/0, leave the factor 2 in force. Overclock() with no factor
    // returns to normal speed.
    StartLevel("Overclock(2) Overclock(0) Overclock(-1) Overclock(0/0) SetStateValue('phase', 'two') WaitTime(1) "
               "Overclock() SetStateValue('phase', 'one') WaitTime(1)");
    zyn::test::LogCapture log;
    std::map<std::string, int> frames;
    game->onFrame = [&](FixtureGame & g) {
        if (LevelState().scriptCheckpoint == -1) {
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        } else {
            // Frames are counted under the phase the script has reached.
            ++frames[Value("phase")];
        }
    };
    EXPECT_EQ(game->runner->RunLocationLoop(), LoopChooseLevel);
    // A second of game time: 30 frames at the factor 2, which the refused factors kept, then 60.
    EXPECT_NEAR(frames["two"], 30, 1);
    EXPECT_NEAR(frames["one"], 60, 1);
    EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Warning, HasSubstr("Overclock factor 0"))));
    EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Warning, HasSubstr("Overclock factor -1"))));
}

} // namespace
} // namespace TarnelCore
