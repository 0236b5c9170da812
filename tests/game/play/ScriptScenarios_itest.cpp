// Level scripts played end to end in the harness's fixture game: each scenario queues its
// input by frame, runs the game runner (or the level flow) and checks what the recorders saw.
#include "engine/runtime/Exception.h"
#include "engine/runtime/ScriptBudget.h"
#include "game/flow/GameState.h"
#include "game/locations/LocAnimation.h"
#include "game/locations/LocAnimationCase.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectGameState.h"
#include "game/locations/Location.h"
#include "game/play/GameRunner.h"
#include "game/script/GameScript.h"
#include "game/ui/GameCheatList.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/LevelSolvedPopup.h"

#include "support/FuzzCorpus.h"
#include "support/RemarkData.h"
#include "support/ScriptHarness.h"
#include "support/ScriptedPopups.h"
#include "support/TextLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Pair;
using zyn::test::ScriptHarness;

const char c_Story[] = "story";

struct Scenario {
    const char * name;
    // The hall's story level; empty plays the default level through the level flow.
    std::string script;
    std::function<void(ScriptHarness::Options &)> setUp;
    std::function<void(ScriptHarness &)> input;
    int result;
    std::function<void(ScriptHarness &)> check;
};

float Alpha(const LocObject & object)
{
    return object.GetImage().GetAlpha(zyn::e_ValueTerm::Term0);
}

// Answers "NextLevel" whenever the level-solved popup is up.
void AnswerNextLevel(ScriptHarness & harness)
{
    LevelSolvedPopup * popup = harness.Game().LevelSolved();
    if (popup->IsActive()) {
        harness.Game().ClickButton(zyn::test::ButtonOf(*popup, "NextLevel"));
    }
}

// Ends the loop with 17 some frames after the garden became current.
std::function<void(ScriptHarness &)> EndInGarden(int frames, const std::function<void(ScriptHarness &)> & there = nullptr)
{
    auto count = std::make_shared<int>(0);
    return [count, frames, there](ScriptHarness & harness) {
        if (harness.Game().State().GetCurrentLocationName() != "garden") {
            return;
        }
        if (++*count == frames / 2 && there) {
            there(harness);
        }
        if (*count >= frames) {
            harness.Game().gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
}

// The frames of the run in which the operation was listed.
int FramesListing(const ScriptHarness & harness, const std::string & name)
{
    int frames = 0;
    for (const auto & entry : harness.waitedOps) {
        frames += static_cast<int>(std::count(entry.second.begin(), entry.second.end(), name));
    }
    return frames;
}

const Scenario c_Scenarios[] = {
    {"the default level plays to completion and the award's NextLevel gives 14", "", nullptr,
     [](ScriptHarness & harness) {
         harness.ClickObject(10, "clock");
         harness.ClickObject(20, "key");
         harness.ClickObject(30, "coin");
         harness.eachFrame = AnswerNextLevel;
     },
     14,
     [](ScriptHarness & harness) {
         for (const char * name : {"clock", "key", "coin"}) {
             EXPECT_TRUE(harness.Object("hall", name).GetGameState().IsFound()) << name;
         }
         EXPECT_EQ(harness.Game().State().GetCurrentLocationName(), "garden");
         EXPECT_THAT(harness.CuesStarted(), Contains("ingame"));
         EXPECT_THAT(harness.log.Records(), Contains(Pair(zyn::e_LogRecord::Info,
                                                          "LogEvent: 'box1 box progress' with parameters: hall,WordListLevel")));
         EXPECT_THAT(harness.Calls(), Contains("SetStateFlag('hall_init')"));
     }},
    {"a story's waits and checkpoints replay up to the checkpoint after a suspension save",
     "Trace('one') Checkpoint() WaitTime(15) Trace('two') Checkpoint() WaitTime(0.5) Trace('three')",
     [](ScriptHarness::Options & options) { options.frameTime = 0.05f; },
     [](ScriptHarness & harness) {
         // Past ten seconds of unsaved play the suspension saves and ends the loop (13).
         harness.Suspend(250, true);
         harness.Suspend(252, false);
         harness.At(253, [](ScriptHarness & h) {
             EXPECT_THAT(h.SaveFiles(), Contains(HasSubstr("/save1.dat"))) << "no save after the suspension";
         });
     },
     17,
     [](ScriptHarness & harness) {
         EXPECT_THAT(harness.traces, ElementsAre("one", "two", "three"));
         EXPECT_THAT(harness.SaveFiles(), Contains(HasSubstr("save")));

         // The replay ran the script again from its start, with the first Trace and the
         // first wait standing in, up to the stored checkpoint.
         const std::vector<std::string> calls = harness.Calls();
         EXPECT_EQ(std::count(calls.begin(), calls.end(), "Trace('one')"), 2);
         EXPECT_EQ(std::count(calls.begin(), calls.end(), "WaitTime(15)"), 2);
         EXPECT_EQ(std::count(calls.begin(), calls.end(), "Trace('two')"), 1);
     }},
    {"a faded remove cancels a faded display and is waited for until the object is gone",
     "RemoveObject('crate') DisplayObject('crate', true) RemoveObject('crate', true) WaitOneOp('crate_op_remove')",
     nullptr, [](ScriptHarness &) {}, 17,
     [](ScriptHarness & harness) {
         EXPECT_EQ(FramesListing(harness, "crate_op_display"), 0);
         EXPECT_GT(FramesListing(harness, "crate_op_remove"), 20);
         EXPECT_FALSE(harness.Object("hall", "crate").GetGameState().IsExisting());
         EXPECT_FLOAT_EQ(Alpha(harness.Object("hall", "crate")), 1.0f);
     }},
    {"FadeObject with 2.5 fades to 1.0",
     "FadeObject('crate', 0.25, 0.2) WaitOneOp('fade_crate') FadeObject('crate', 2.5, 0.2) WaitOneOp('fade_crate')",
     nullptr, [](ScriptHarness &) {}, 17,
     [](ScriptHarness & harness) { EXPECT_NEAR(Alpha(harness.Object("hall", "crate")), 1.0f, 1e-4f); }},
    {"a second MoveObject replaces the first and only it is waited for",
     "MoveObject('crate', 300, 0, 1) WaitTime(0.5) MoveObject('crate', 0, 200, 1) WaitOneOp('move_crate')",
     nullptr, [](ScriptHarness &) {}, 17,
     [](ScriptHarness & harness) {
         for (const auto & entry : harness.waitedOps) {
             EXPECT_LE(std::count(entry.second.begin(), entry.second.end(), "move_crate"), 1) << entry.first;
         }
         const zyn::PointT<float> end = harness.Object("hall", "crate").GetImage().Placement().GetTranslation();
         EXPECT_NEAR(end.x, 0.0f, 0.5f);
         EXPECT_NEAR(end.y, 200.0f, 0.5f);
     }},
    {"StartAnimation starts the named case of the animation object", "StartAnimation('fountain/splash') WaitTime(0.05)",
     nullptr, [](ScriptHarness &) {}, 17,
     [](ScriptHarness & harness) {
         const auto & fountain = dynamic_cast<const LocAnimation &>(harness.Object("hall", "fountain"));
         ASSERT_NE(fountain.FindCase("splash"), nullptr);
         EXPECT_TRUE(fountain.FindCase("splash")->IsStarted());
         EXPECT_THAT(harness.Calls(), Contains("StartAnimation('fountain/splash')"));
     }},
    {"CollectObject does nothing while a hidden-object task runs",
     "RunHOTask() CollectObject('clock') Trace(tostring(IsCollected('clock'))) WaitTime(0.1)",
     [](ScriptHarness::Options & options) { options.levels[0].searchIds = "clock,key"; },
     [](ScriptHarness &) {}, 17,
     [](ScriptHarness & harness) {
         EXPECT_THAT(harness.traces, ElementsAre("false"));
         EXPECT_FALSE(harness.Object("hall", "clock").GetGameState().IsFound());
     }},
    {"a combine hook hears the dragged object dropped on another",
     "EnableDrag('crate') function OnObjectCombine(dragged, target) Trace(dragged .. ' on ' .. target) "
     "if target == 'clock' then return 'accepted' end end "
     "function OnObjectCombineResult(dragged, accepted) Trace('accepted ' .. tostring(accepted)) end WaitTime(0.5)",
     nullptr, [](ScriptHarness & harness) { harness.DragObject(5, "crate", "clock"); }, 17,
     [](ScriptHarness & harness) {
         // The dragged crate lies under its own drop and is offered first.
         EXPECT_THAT(harness.traces, ElementsAre("crate on crate", "crate on clock", "accepted true"));
     }},
    {"a snippet added in the hall hears a flag set in the garden",
     "AddCallbackSnippet('watch') SetStateFlag('x') GotoPassage('door_garden') WaitTime(1)\n"
     "--[[snippet watch\nfunction OnStateFlagChanged(name) Trace('flag ' .. name .. ' in ' .. GetLocationName()) end\n]]\n",
     nullptr,
     [](ScriptHarness & harness) {
         harness.endWithScript = false;
         harness.eachFrame = EndInGarden(10, [](ScriptHarness & h) { h.Game().State().SetStateFlag("y", true); });
     },
     17,
     [](ScriptHarness & harness) { EXPECT_THAT(harness.traces, ElementsAre("flag x in hall", "flag y in garden")); }},
    {"GotoPassage enters although OnPassageWantEnter refuses a click",
     "function OnPassageWantEnter(name) Trace('asked ' .. name) end WaitTime(0.5) GotoPassage('door_garden') "
     "WaitTime(1)",
     nullptr,
     [](ScriptHarness & harness) {
         harness.endWithScript = false;
         harness.ClickObject(5, "door_garden");
         harness.eachFrame = EndInGarden(4);
     },
     17,
     [](ScriptHarness & harness) {
         // The click asked and stayed; the script's entry did not ask.
         EXPECT_THAT(harness.traces, ElementsAre("asked door_garden"));
         EXPECT_EQ(harness.Game().State().GetCurrentLocationName(), "garden");
     }},
    {"the portal's main-menu message ends the level with 10", "WaitTime(100)", nullptr,
     [](ScriptHarness & harness) { harness.SendCustomMessage(5, GameRunner::c_MainMenuNotification); }, 10,
     [](ScriptHarness & harness) { EXPECT_EQ(harness.Game().State().GetCurrentLocationName(), "hall"); }},
    {"the console word debug? opens the location picker whose choice starts the debug cheat", "WaitTime(100)",
     [](ScriptHarness::Options & options) {
         options.popups = zyn::test::SelectLocationPopupXml(8, "30", true);
         options.moreData = [](zyn::test::LocationDataFolder & data) { zyn::test::WriteRemarkResources(data, ""); };
     },
     [](ScriptHarness & harness) {
         harness.At(5, [](ScriptHarness & h) { h.Game().gameScreen->GetGameUI().GetCheats().ExecuteLine("debug?"); });
         // The picker's modal loop runs the next frames: the first row (hall), the second, OK.
         harness.PressKey(8, zyn::e_Key::Down);
         harness.PressKey(9, zyn::e_Key::Down);
         harness.PressKey(10, zyn::e_Key::Return);
     },
     12,
     [](ScriptHarness & harness) {
         EXPECT_EQ(harness.Game().State().GetCurrentLocationName(), "garden");
         EXPECT_THAT(harness.log.Records(), Contains(Pair(zyn::e_LogRecord::Info, "Cheat: 'debug?'")));
     }},
    {"the recorders hear particles and cues start and stop",
     "StartParticleEffect('sparks') CadiEvent('click_arrow') WaitTime(0.1) CadiEvent('~click_arrow') WaitTime(0.1)",
     nullptr, [](ScriptHarness &) {}, 17,
     [](ScriptHarness & harness) {
         EXPECT_THAT(harness.particles, ElementsAre("sparks"));
         EXPECT_THAT(harness.CuesStarted(), Contains("click_arrow"));
         EXPECT_THAT(harness.CuesStopped(), Contains("click_arrow"));
     }},
};

class ScriptScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(ScriptScenarioTest, PlaysAsExpected)
{
    const Scenario & scenario = GetParam();
    ScriptHarness::Options options;
    if (!scenario.script.empty()) {
        options.levels = {{"hall", c_Story, scenario.script, ""}};
        options.level = c_Story;
    }
    if (scenario.setUp) {
        scenario.setUp(options);
    }
    ScriptHarness harness(options);
    ASSERT_TRUE(harness.IsReady()) << harness.GetError();
    harness.endWithScript = !scenario.script.empty();
    scenario.input(harness);
    const int result = scenario.script.empty() ? harness.PlayLevel() : harness.Run();
    EXPECT_EQ(result, scenario.result);
    scenario.check(harness);
}

// The scenario's words in camel case, letters and digits only.
std::string ScenarioName(const ::testing::TestParamInfo<Scenario> & info)
{
    std::string name;
    bool upper = true;
    for (const char c : std::string(info.param.name)) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Harness, ScriptScenarioTest, ::testing::ValuesIn(c_Scenarios), ScenarioName);

// Runs the story level with the script after Trace('before'); answers the error that the
// run ended with, "(no error)" when none, once the harness saw exactly that trace.
std::string StoryScriptError(const std::string & script)
{
    ScriptHarness::Options options;
    options.levels = {{"hall", c_Story, "Trace('before') " + script, ""}};
    options.level = c_Story;
    ScriptHarness harness(options);
    if (!harness.IsReady()) {
        return harness.GetError();
    }
    // The count or the memory ends these scripts: the frame bound and the time limit, which a
    // slow or crowded processor would bring first, are held out of their reach.
    zyn::ScriptBudget & budget = harness.Game().runner->GetScript().GetBudget();
    budget.SetFrameLimit(3600.0, 3600.0);
    budget.SetTimeLimit(600.0);
    std::string error = "(no error)";
    try {
        harness.Run();
    } catch (const zyn::Exception & e) {
        error = e.GetErrorMessage();
    }
    EXPECT_THAT(harness.traces, ElementsAre("before"));
    return error;
}

// A level script that never lets the game go on, looping or calling itself in a tail call for
// ever, ends the level with an error that names the level, after what it did before.
TEST(ScriptHarnessTest, AnEndlessLevelScriptEndsTheLevelWithAnErrorNamingIt)
{
    for (const char * loop : {"while true do end", "local function f() return f() end f()"}) {
        SCOPED_TRACE(loop);
        EXPECT_EQ(StoryScriptError(loop),
                  "levels.xml: hall/story:1: the script ran 10000000 instructions without letting the game go on");
    }
}

// The reproducers of scripts that held or exhausted the game, each as the level's script:
// the level ends with an error that names it, after what the script did before.
TEST(ScriptHarnessTest, LevelScriptsThatWouldHoldOrExhaustTheGameEndTheLevelWithAnErrorNamingIt)
{
    struct Case {
        const char * file;
        const char * error;
    };
    const Case cases[] = {
        {"level-script-endless-loop.lua", "the script ran 10000000 instructions without letting the game go on"},
        {"level-script-short-coroutines.lua", "the script ran 10000000 instructions without letting the game go on"},
        {"level-script-collect-loop.lua", "not enough memory (the script may use 67108864 bytes)"},
        {"level-script-memory-doubling.lua", "not enough memory (the script may use 67108864 bytes)"},
        {"level-script-pattern-backtracking.lua", "the script ran 10000000 instructions without letting the game go on"},
        {"level-script-error-object-table.lua", "error object is a table value"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.file);
        // The reproducer's code without its comment lines: the level catalogue's text keeps no
        // line ends, so that a comment would swallow the code after it.
        std::string code;
        for (const std::string & line : zyn::test::TextLines(zyn::test::ReadCorpusFile(std::string("level_script/") + c.file))) {
            if (line.rfind("--", 0) != 0) {
                code += line + "\n";
            }
        }
        const std::string error = StoryScriptError(code);
        EXPECT_EQ(error.rfind("levels.xml: hall/story", 0), 0u) << error;
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

} // namespace
} // namespace TarnelCore
