#include "game/script/GameScript.h"

#include "engine/graphics/timing/RendererClock.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/ScriptBudget.h"
#include "engine/runtime/ScriptClockReadings.h"
#include "engine/runtime/ScriptLogShare.h"
#include "engine/runtime/ScriptSignature.h"
#include "engine/sound/Sound.h"
#include "game/flow/GameState.h"
#include "game/flow/GameStateEventSink.h"
#include "game/flow/LocationManager.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/script/ScriptGate.h"
#include "game/script/ScriptGlobals.h"
#include "game/trophies/TrophyList.h"
#include "game/ui/FadeAnimator.h"
#include "game/ui/FadeShieldScreen.h"
#include "game/ui/GameUIScreen.h"

#include "support/EndAsked.h"
#include "support/FakeScriptClock.h"
#include "support/FixtureGame.h"
#include "support/FuzzCorpus.h"
#include "support/LogCapture.h"
#include "support/ScriptLevels.h"
#include "support/ScriptedPopups.h"
#include "support/SlowCompileText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Pair;
using zyn::test::EndAsked;
using zyn::test::FixtureGame;
using zyn::test::ScriptLevel;

constexpr float c_FrameTime = 1.0f / 60.0f;
const char c_Level[] = "WordListLevel";

// The fixture game with a "Settings" button on the interface and the levels given, playing
// the level "WordListLevel" of "room1" on its location screen.
// A minute of the log shares of its own, before and after: the shares' clock jumps a day on,
// so that a test that spends a level's share neither meets nor leaves a spent one.
class OwnLogMinute {
public:
    OwnLogMinute() { Jump(); }
    ~OwnLogMinute() { Jump(); }
    OwnLogMinute(const OwnLogMinute &) = delete;
    OwnLogMinute & operator=(const OwnLogMinute &) = delete;

private:
    static void Jump()
    {
        static int s_Days = 0;
        const std::chrono::hours offset(24 * ++s_Days);
        zyn::impl::SetScriptLogClock([offset] { return zyn::ScriptLogShare::Clock::now() + offset; });
    }
};

// Arguments that a declaration accepts: a short word for a text, a number within the range,
// true for a flag.
std::string AcceptedArgument(const ScriptParameter & parameter)
{
    if (parameter.IsNumber()) {
        return parameter.lowest <= 0.0 && parameter.highest >= 0.0 ? "0" : std::to_string(parameter.lowest);
    }
    return parameter.kind == ScriptParameter::e_Kind::Flag ? "true" : "'x'";
}

// A call of the function with an accepted value at every declared position.
std::string AcceptedCall(const ScriptFunction & function)
{
    const ScriptSignature & signature = function.GetSignature();
    std::string call = std::string(function.GetName()) + "(";
    for (int position = 1; position <= static_cast<int>(signature.GetParameters().size()); ++position) {
        call += std::string(position == 1 ? "" : ", ") + AcceptedArgument(signature.At(position));
    }
    return call + ")";
}

class GameScriptTest : public ::testing::Test {
protected:
    void Start(const std::vector<ScriptLevel> & levels, const std::string & startLocation = "box1")
    {
        FixtureGame::Options options;
        options.frameTime = c_FrameTime;
        options.startLocation = startLocation;
        options.interfaceObjects =
            "<TButton><Settings><Source>gfx/arrow</Source><Position>left 560, top 10</Position></Settings></TButton>";
        options.gameParameters = gameParameters;
        options.projectSettings = "<Trophies><gold><WithUI>false</WithUI></gold><Poet/></Trophies>";
        game.reset();
        game = zyn::test::StartScriptGame(options, levels, "room1", c_Level);
    }
    void StartLevel(const std::string & script) { Start({{"room1", c_Level, script, ""}}); }
    // A level whose scripts build tens of megabytes, with no script of its own yet. The work of
    // what they build is not what is weighed: it would pass the instruction limit, and on a
    // slow build or a loaded machine the frame bound or the time limit, which other tests hold.
    void StartLevelForBigData()
    {
        gameParameters = "<ScriptInstructionLimit>1000000000</ScriptInstructionLimit>";
        StartLevel(std::string());
        HoldTheTimeBoundsOutOfReach();
    }

    GameState & State() const { return game->State(); }
    GameScript & Script() const { return game->runner->GetScript(); }
    LevelGameState & LevelState(const std::string & location = "room1", const std::string & level = c_Level) const
    {
        return State().GetLocationManager().FindLocation(location)->GetGameState().GetLevelGameState(level);
    }
    int Loop() const { return game->runner->RunLocationLoop(); }
    // The frame bound and the time limit of the level's scripts, so long that a case which the
    // count or the memory is to end never meets them, however slow the processor or the build.
    void HoldTheTimeBoundsOutOfReach() const
    {
        Script().GetBudget().SetFrameLimit(3600.0, 3600.0);
        Script().GetBudget().SetTimeLimit(600.0);
    }
    // The script of the level, anew from its start.
    void SetLevelScript(const std::string & script) const
    {
        State().GetLevelManager().FindLevelScript("room1", c_Level)->SetLuaScript(script);
        LevelState().scriptCheckpoint = 0;
    }
    // The message of the exception that the location loop ends with.
    std::string LoopFailure() const
    {
        try {
            Loop();
        } catch (const zyn::Exception & e) {
            return e.GetErrorMessage();
        }
        return "(no failure)";
    }
    // Ends the unscripted loop that follows the script's end, which a finished script shows
    // by its stored checkpoint -1.
    void EndAfterScript(int code = LoopChooseLevel)
    {
        game->onFrame = [this, code](FixtureGame & g) {
            if (LevelState().scriptCheckpoint == -1) {
                g.gameScreen->EndLoop(code, std::string());
            }
        };
    }
    void ClickSettings() const { game->ClickButton(zyn::test::ButtonOf(game->gameScreen->GetGameUI(), "Settings")); }
    // The fade shield fully covered, as after a fade out.
    void CoverShield() const
    {
        FadeAnimator & fade = game->gameScreen->GetFadeShield().GetAnimator();
        fade.StartFadeOut(FadeAnimator::c_Black, false, 0.01f);
        fade.Update(1.0f);
        fade.Update(0.0f);
    }

    std::unique_ptr<FixtureGame> game;
    // More settings of "project/GameParameters" for the next Start.
    std::string gameParameters;
};

TEST_F(GameScriptTest, AScriptWaitsForItsFadeAndTimeAndCountsItsWaits)
{
    StartLevel("SetStateFlag(\"a\") FadeIn(0.5) WaitOneOp(\"fade\") WaitTime(1)");
    CoverShield();
    zyn::test::LogCapture log;
    std::vector<int> checkpoints;
    int framesToEnd = 0;
    game->onFrame = [&](FixtureGame & g) {
        const int checkpoint = LevelState().scriptCheckpoint;
        if (checkpoints.empty() || checkpoints.back() != checkpoint) {
            checkpoints.push_back(checkpoint);
        }
        if (checkpoint == -1) {
            framesToEnd = framesToEnd == 0 ? g.GetFrameCount() : framesToEnd;
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };

    EXPECT_EQ(Loop(), LoopChooseLevel);

    EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Info, "END GameState::SetStateFlag: a 1")));
    EXPECT_THAT(checkpoints, ElementsAre(0, 1, -1));
    EXPECT_NEAR(static_cast<float>(framesToEnd) * c_FrameTime, 1.5f, 0.1f);
}

// A fade out and a fade in, each waited for, hold the script for both fades one after the
// other: the shield covers the window halfway through and is clear again at the end.
TEST_F(GameScriptTest, AScriptGoesOnOnlyAfterItsFadeOutAndItsFadeIn)
{
    StartLevel("FadeOut(0.5) WaitOneOp(\"fade\") FadeIn(0.5) WaitOneOp(\"fade\")");
    const FadeShieldScreen & shield = game->gameScreen->GetFadeShield();
    float coveredAt = -1.0f;
    int framesToEnd = 0;
    game->onFrame = [&](FixtureGame & g) {
        if (coveredAt < 0.0f && shield.GetAnimator().GetAlpha() >= 1.0f) {
            coveredAt = static_cast<float>(g.GetFrameCount()) * c_FrameTime;
        }
        if (LevelState().scriptCheckpoint == -1) {
            framesToEnd = g.GetFrameCount();
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };

    EXPECT_EQ(Loop(), LoopChooseLevel);

    EXPECT_NEAR(coveredAt, 0.5f, 0.1f);
    EXPECT_NEAR(static_cast<float>(framesToEnd) * c_FrameTime, 1.0f, 0.1f);
    EXPECT_EQ(shield.GetAnimator().GetAlpha(), 0.0f);
}

// An object already in sight needs no scroll, and a script that waits for the scroll it asked
// for goes on at once instead of waiting for good.
TEST_F(GameScriptTest, EnsureVisibleOnAnObjectInSightLeavesNothingToWaitFor)
{
    StartLevel("EnsureVisible('a') WaitOp()");
    game->onFrame = [this](FixtureGame & g) {
        if (LevelState().scriptCheckpoint == -1) {
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        } else if (g.GetFrameCount() == 120) {
            g.gameScreen->EndLoop(LoopRerunLevel, std::string());
        }
    };

    EXPECT_EQ(Loop(), LoopChooseLevel);
}

TEST_F(GameScriptTest, ABrokenScriptStoresItsCountAndReplaysToItInNoFrames)
{
    StartLevel("SetStateFlag(\"a\") FadeIn(0.5) WaitOneOp(\"fade\") WaitTime(1) WaitTime(5)");
    CoverShield();
    game->onFrame = [this](FixtureGame &) {
        if (Script().GetCheckpointCount() == 2) {
            ClickSettings();
        }
    };
    EXPECT_EQ(Loop(), LoopSettings);
    EXPECT_EQ(LevelState().scriptCheckpoint, 2);

    int firstFrameCount = -1;
    int frames = 0;
    game->onFrame = [&](FixtureGame & g) {
        ++frames;
        if (firstFrameCount < 0) {
            firstFrameCount = Script().GetCheckpointCount();
        }
        if (LevelState().scriptCheckpoint == -1) {
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(Loop(), LoopChooseLevel);
    EXPECT_EQ(firstFrameCount, 2);
    // Only the third wait took frames: five seconds of them.
    EXPECT_NEAR(static_cast<float>(frames) * c_FrameTime, 5.0f, 0.1f);
}

TEST_F(GameScriptTest, AnOmittedWaitFlagCountsAliveAndInReplayAndNilOrFalseDoNot)
{
    struct Case {
        const char * wait;
        int count;
    };
    for (const Case & c : {Case{"WaitOp()", 2}, Case{"WaitOp(nil)", 1}, Case{"WaitOp(false)", 1},
                           Case{"WaitOneOp('x')", 2}, Case{"WaitOneOp('x', nil)", 1}}) {
        SCOPED_TRACE(c.wait);
        StartLevel(std::string(c.wait) + " Checkpoint() WaitTime(10)");
        game->onFrame = [](FixtureGame & g) { g.gameScreen->EndLoop(LoopRestart, std::string()); };
        EXPECT_EQ(Loop(), LoopRestart);
        EXPECT_EQ(LevelState().scriptCheckpoint, c.count);

        // The replay reaches the same count before the last wait, which then runs live.
        std::vector<int> counts;
        game->onFrame = [&](FixtureGame & g) {
            counts.push_back(Script().GetCheckpointCount());
            g.gameScreen->EndLoop(LoopRestart, std::string());
        };
        EXPECT_EQ(Loop(), LoopRestart);
        EXPECT_THAT(counts, ElementsAre(c.count));
    }
}

// The count is the script's own: a hook that its own steps call at once, a function of its own
// that it calls as a snippet's, a snippet's body as it loads and that snippet's hook each count
// a checkpoint by hand, and none of them is a step that a replay of the script would make.
TEST_F(GameScriptTest, OnlyTheScriptsOwnCheckpointsCount)
{
    StartLevel("--[[snippet side\nCheckpoint()\nfunction OnStateFlagChanged() Checkpoint() end\n]]\n"
               "function OnStateFlagChanged() Checkpoint() end\n"
               "function Aside() Checkpoint() end\n"
               "AddCallbackSnippet('side')\n"
               "SetStateFlag('told')\n"
               "CallSnippetFunction('', 'Aside')\n"
               "Checkpoint()\n"
               "WaitTime(10)");
    game->onFrame = [](FixtureGame & g) { g.gameScreen->EndLoop(LoopRestart, std::string()); };
    EXPECT_EQ(Loop(), LoopRestart);
    EXPECT_EQ(LevelState().scriptCheckpoint, 1);
}

TEST_F(GameScriptTest, EndScriptEndsALiveScriptAndIsUnknownInReplay)
{
    StartLevel("Checkpoint() EndScript() SetStateFlag('after')");
    int frames = 0;
    game->onFrame = [&frames](FixtureGame & g) {
        if (++frames == 3) {
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(Loop(), LoopChooseLevel);
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(State().GetStateFlag("after"));
    EXPECT_EQ(LevelState().scriptCheckpoint, 1);

    LevelState().scriptCheckpoint = -1;
    EXPECT_EQ(LoopFailure(), "levels.xml: room1/WordListLevel:1: attempt to call global 'EndScript' (a nil value)");
}

// The compiler's message, with the level named in place of the unnamed chunk.
TEST_F(GameScriptTest, AScriptThatDoesNotCompileFailsWithTheCompilersMessage)
{
    const std::string script = "SetStateFlag('a')\nif x then";
    std::string expected;
    ASSERT_FALSE(zyn::LuaMachine::CheckSyntax(script, &expected));
    const std::string unnamed = "[string \"?\"]";
    ASSERT_EQ(expected.rfind(unnamed, 0), 0u) << expected;
    StartLevel(std::string());
    SetLevelScript(script);
    EXPECT_EQ(LoopFailure(), "levels.xml: room1/WordListLevel" + expected.substr(unnamed.size()));
    EXPECT_FALSE(State().GetStateFlag("a"));
}

// A plain C function that checks one argument with the auxiliary library, as Lua's own
// functions do: upvalue 1 is the position, upvalue 2 whether it is a number.
int PlainCheck(lua_State * state)
{
    const int position = static_cast<int>(lua_tointeger(state, lua_upvalueindex(1)));
    if (lua_toboolean(state, lua_upvalueindex(2))) {
        luaL_checknumber(state, position);
    } else {
        luaL_checklstring(state, position, nullptr);
    }
    return 0;
}

// The error of the level's script when the function is a plain C function checking that
// argument.
std::string PlainError(const std::string & script, const char * function, int position, bool number)
{
    zyn::RefCounterPtr<zyn::LuaMachine> machine;
    EXPECT_TRUE(zyn::LuaMachine::Create(script, machine, nullptr, "levels.xml: room1/WordListLevel"));
    lua_pushinteger(*machine, position);
    lua_pushboolean(*machine, number);
    lua_pushcclosure(*machine, &PlainCheck, 2);
    lua_setglobal(*machine, function);
    std::string error;
    EXPECT_FALSE(machine->Execute(0, &error));
    return error;
}

TEST_F(GameScriptTest, ArgumentErrorsAreLuasOwn)
{
    struct Case {
        const char * script;
        const char * function;
        int position;
        bool number;
    };
    const Case cases[] = {
        {"WaitTime()", "WaitTime", 1, true},
        {"\n\nWaitTime('soon')", "WaitTime", 1, true},
        {"Zoom(2, {})", "Zoom", 2, false},
        {"SetStateValue('v', true)", "SetStateValue", 2, false},
        {"SetStateValue('v', {})", "SetStateValue", 2, false},
        {"local t = {}\nCallSnippetFunction('s', 'f', 1, t)", "CallSnippetFunction", 4, false},
        {"FadeIn('slowly')", "FadeIn", 1, true},
        {"EnableLevel()", "EnableLevel", 1, false},
    };
    StartLevel(std::string());
    for (const Case & c : cases) {
        SetLevelScript(c.script);
        EXPECT_EQ(LoopFailure(), PlainError(c.script, c.function, c.position, c.number)) << c.script;
    }
}

TEST_F(GameScriptTest, ScriptErrorsOfTheFunctionsNameWhatIsWrong)
{
    struct Case {
        const char * script;
        const char * message;
    };
    const Case cases[] = {
        {"EnableLevel('nothing')", "levels.xml: room1/WordListLevel: There is no level with name 'nothing'."},
        {"EnableLevel('lost')", "levels.xml: room1/WordListLevel: There is no location for level 'lost'."},
    };
    Start({{"room1", c_Level, "", ""}, {"nowhere", "lost", "", ""}});
    for (const Case & c : cases) {
        SetLevelScript(c.script);
        EXPECT_EQ(LoopFailure(), c.message) << c.script;
    }
}

// The saved game cannot store a name or value with a ",": the call is refused with a warning
// at the script's line, and the level plays on.
TEST_F(GameScriptTest, ANameOrValueWithACommaIsRefusedAndTheScriptGoesOn)
{
    StartLevel(std::string());
    SetLevelScript("SetStateFlag('a,b')\n"
                   "SetStateValue('v,w', 'x')\n"
                   "SetStateValue('v', '1,2')\n"
                   "AddCallbackSnippet('s,t')\n"
                   "Trophy('t,u')\n"
                   "SetStateFlag('after')");
    zyn::test::LogCapture log;
    EndAfterScript();
    EXPECT_EQ(Loop(), LoopChooseLevel);

    EXPECT_TRUE(State().GetStateFlag("after"));
    EXPECT_FALSE(State().GetStateFlag("a,b"));
    EXPECT_EQ(State().GetStateValue("v,w"), "");
    EXPECT_EQ(State().GetStateValue("v"), "");
    std::vector<std::string> snippets;
    State().GetCallbackSnippetNames(snippets);
    EXPECT_TRUE(snippets.empty());
    EXPECT_FALSE(State().GetTrophyList().IsCollected("t,u"));
    const std::string tail = "' holds a ',', which the saved game cannot store; the call is ignored.";
    for (const std::string & warning :
         {"levels.xml: room1/WordListLevel:1: the state flag 'a,b" + tail,
          "levels.xml: room1/WordListLevel:2: the state value name 'v,w" + tail,
          "levels.xml: room1/WordListLevel:3: the state value '1,2" + tail,
          "levels.xml: room1/WordListLevel:4: the callback snippet name 's,t" + tail,
          std::string("levels.xml: room1/WordListLevel:5: the trophy 't,u' is none that the game defines; the call is "
          "ignored.")}) {
        EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Warning, warning)));
    }
}

// Every live function of the registry (also one that replays as itself) needs the runner: in
// a state that the runner did not prepare each one, called as its declaration accepts, fails
// alike and changes nothing. What stands in for the others in replay does not: the do-nothing
// function runs without any global.
TEST_F(GameScriptTest, EveryLiveFunctionNeedsTheRunnersGlobals)
{
    StartLevel(std::string());
    zyn::Sound & sound = zyn::Sound::Instance();
    const float music = sound.GetVolumeTerm(zyn::e_SoundType::Music, zyn::e_VolumeTerm::User);
    const auto check = [this](bool live) {
        ASSERT_EQ(Script().GetFunctions().size(), 70u);
        for (const zyn::RefCounterPtr<ScriptFunction> & function : Script().GetFunctions()) {
            const std::string script = AcceptedCall(*function);
            zyn::RefCounterPtr<zyn::LuaMachine> machine;
            ASSERT_TRUE(zyn::LuaMachine::Create(script, machine, nullptr));
            if (live) {
                Script().RegisterFunctions(*machine);
            } else {
                Script().RegisterReplayFunctions(*machine);
            }
            std::string error;
            const bool ran = machine->Execute(0, &error);
            const ScriptFunction::CFunction replay = function->GetReplayFunction();
            if (live || replay == function->GetFunction()) {
                EXPECT_FALSE(ran) << script;
                EXPECT_EQ(error, "GameRunnerPtr was not set.") << script << (live ? " live" : " in replay");
            } else if (replay == &ScriptFunction::NoEffect) {
                EXPECT_TRUE(ran) << script << ": " << error;
            }
        }
    };
    testing::internal::CaptureStdout();
    check(true);
    check(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "Trace wrote";
    EXPECT_EQ(zyn::RendererClock::GetOverclocking(), 1.0f);
    EXPECT_EQ(sound.GetVolumeTerm(zyn::e_SoundType::Music, zyn::e_VolumeTerm::User), music);

    // The runner's own checkpoint functions need the script's global.
    zyn::RefCounterPtr<zyn::LuaMachine> machine;
    ASSERT_TRUE(zyn::LuaMachine::Create("Checkpoint()", machine, nullptr));
    Script().RegisterFunctions(*machine);
    std::string error;
    EXPECT_FALSE(machine->Execute(0, &error));
    EXPECT_EQ(error, "GameScriptPtr was not set.");
}

// A script that runs on without letting the game go on ends with an error at its line, even
// when it catches errors; the count starts anew with every turn that the game takes while the
// script waits.
TEST_F(GameScriptTest, AScriptThatNeverLetsTheGameGoOnEndsWithAnErrorNamingTheLevel)
{
    gameParameters = "<ScriptInstructionLimit>100000</ScriptInstructionLimit>";
    const std::string level = "levels.xml: room1/WordListLevel:";
    const std::string tail = ": the script ran 100000 instructions without letting the game go on";
    struct Case {
        std::string script;
        int line;
    };
    const Case cases[] = {
        {"SetStateFlag('a')\nwhile true do end", 2},
        {"local function f() return f() end\nf()", 1},
        {"while true do GetStateFlag('a') end", 1},
        {"while true do\npcall(function() while true do end end)\nend", 2},
        // The coroutine's error comes out of the wrapper with its position put before it.
        {"local co = coroutine.wrap(function() while true do coroutine.yield() end end)\nwhile true do co() end", 0},
        {zyn::test::ReadCorpusFile("level_script/level-script-endless-loop.lua"), 3},
    };
    StartLevel(std::string());
    // The count ends these scripts, however slow the processor or the build: the frame bound
    // and the time limit are held out of its reach.
    HoldTheTimeBoundsOutOfReach();
    for (const Case & c : cases) {
        SetLevelScript(c.script);
        const std::string failure = LoopFailure();
        EXPECT_EQ(failure.rfind(level, 0), 0u) << failure;
        EXPECT_NE(failure.find(tail), std::string::npos) << failure;
        if (c.line > 0) {
            EXPECT_EQ(failure, level + std::to_string(c.line) + tail) << c.script;
        }
        EXPECT_EQ(Script().GetLevelScript(), nullptr);
    }

    // Three hundred short waits between loops that add up to far more than the limit.
    SetLevelScript("for i = 1, 300 do local x = 0 for j = 1, 300 do x = x + j end WaitTime(0.001) end\n"
                   "SetStateFlag('done')");
    EndAfterScript();
    EXPECT_EQ(Loop(), LoopChooseLevel);
    EXPECT_TRUE(State().GetStateFlag("done"));
}

// Scripts of game data that would hold the game or exhaust its memory end their level with
// an error that names it; what was saved stays, and the level plays again.
TEST_F(GameScriptTest, ScriptsThatWouldHoldOrExhaustTheGameEndTheirLevelWithAnErrorNamingIt)
{
    gameParameters = "<ScriptMemoryLimit>16777216</ScriptMemoryLimit>";
    const std::string level = "levels.xml: room1/WordListLevel";
    struct Case {
        const char * file;
        const char * error;
    };
    const Case cases[] = {
        {"level-script-endless-loop.lua", ":3: the script ran 10000000 instructions without letting the game go on"},
        {"level-script-short-coroutines.lua", "the script ran 10000000 instructions without letting the game go on"},
        {"level-script-collect-loop.lua", ": not enough memory (the script may use 16777216 bytes)"},
        {"level-script-memory-doubling.lua", ": not enough memory (the script may use 16777216 bytes)"},
        {"level-script-pattern-backtracking.lua", ":4: the script ran 10000000 instructions without letting the game go on"},
        {"level-script-error-object-table.lua", ": error object is a table value"},
    };
    StartLevel(std::string());
    // The count or the memory ends these scripts: the frame bound and the time limit, which a
    // slow processor or build (the sanitizers') would bring first, are held out of their reach.
    HoldTheTimeBoundsOutOfReach();
    State().SetStateValue("progress", "kept");
    for (const Case & c : cases) {
        SCOPED_TRACE(c.file);
        SetLevelScript(zyn::test::ReadCorpusFile(std::string("level_script/") + c.file));
        const std::string failure = LoopFailure();
        EXPECT_EQ(failure.rfind(level, 0), 0u) << failure;
        EXPECT_THAT(failure, ::testing::HasSubstr(c.error));
        EXPECT_EQ(Script().GetLevelScript(), nullptr);
    }
    SetLevelScript("SetStateFlag('played')");
    EndAfterScript();
    EXPECT_EQ(Loop(), LoopChooseLevel);
    EXPECT_TRUE(State().GetStateFlag("played"));
    EXPECT_EQ(State().GetStateValue("progress"), "kept");
}

// A line that builds so many megabytes in strings of about a kilobyte, each made with a
// kilobyte of garbage beside it, and keeps them in a global or drops them.
std::string BuildMegabytes(int megabytes, bool keep)
{
    return "local t = {} for i = 1, " + std::to_string(megabytes * 1024) +
           " do t[i] = string.rep('k', 1000) .. i end " + (keep ? "kept = t" : "t = nil") + "\n";
}

std::string SnippetKeeping(const std::string & name, int megabytes)
{
    return "--[[snippet " + name + "\n" + BuildMegabytes(megabytes, true) + "]]\n";
}

// The memory limit holds for the sum of a level's states, and so does their garbage: a state
// that runs no code (a snippet whose first lines have run, a level script inside a function of
// the game) collects none of its own. Growth that nears the limit has every state of the level
// collect, so that what is refused is what the level keeps: each case keeps less than the
// default limit of 64 MB, beside garbage that passes it with what it keeps. A single block past
// the quarter that is granted until the collection (a table's hash part of 2^19 keys, 20 MB,
// that one more key doubles at once) is held too, while the states' count beside it stays
// below seven eighths of the limit, where nothing collected before.
TEST_F(GameScriptTest, OneStatesGarbageRefusesNoMemoryToAnother)
{
    struct Case {
        const char * name;
        std::string script;
        std::vector<std::string> snippets;
    };
    std::string twenty;
    std::string twentySnippets;
    std::vector<std::string> twentyNames;
    for (int i = 1; i <= 20; ++i) {
        const std::string name = "s" + std::to_string(i);
        twenty += "AddCallbackSnippet('" + name + "')\n";
        twentySnippets += SnippetKeeping(name, 2);
        twentyNames.push_back(name);
    }
    std::sort(twentyNames.begin(), twentyNames.end());
    const Case cases[] = {
        {"the level script builds beside a snippet that dropped what its first lines built",
         "AddCallbackSnippet('big')\n" + BuildMegabytes(24, true) + "SetStateFlag('done')\n" +
             "--[[snippet big\n" + BuildMegabytes(48, false) + "]]\n",
         {"big"}},
        {"a snippet keeps beside the level script that dropped what it built",
         BuildMegabytes(40, false) + "AddCallbackSnippet('keeper')\nSetStateFlag('done')\n" +
             SnippetKeeping("keeper", 30),
         {"keeper"}},
        {"twenty snippets each keep a little", twenty + "SetStateFlag('done')\n" + twentySnippets, twentyNames},
        {"the level script's table doubles its hash part beside a snippet that dropped 28 MB",
         "local t = {} for i = 1, 2 ^ 19 do t[-i] = true end\nAddCallbackSnippet('dropper')\n"
         "t[-2 ^ 19 - 1] = true\nSetStateFlag('done')\n"
         "--[[snippet dropper\nlocal k = string.rep('d', 1000) local t = {}\n"
         "for i = 1, 28 * 1024 do t[i] = k .. i end t = nil\n]]\n",
         {"dropper"}},
    };
    StartLevelForBigData();
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        State().SetStateFlag("done", false);
        SetLevelScript(c.script);
        EndAfterScript();
        EXPECT_EQ(Loop(), LoopChooseLevel);
        EXPECT_TRUE(State().GetStateFlag("done"));
        std::vector<std::string> snippets;
        State().GetCallbackSnippetNames(snippets);
        EXPECT_EQ(snippets, c.snippets);
        for (const std::string & snippet : c.snippets) {
            State().RemoveCallbackSnippet(snippet);
        }
    }
}

// Lines that keep a table with 2^19 keys in its hash part (20 MB), build 28 MB of strings
// beside it and keep them or drop them: Lua's collector, which runs only as blocks are made,
// has reached none of them when the table's next key doubles its hash part at once (a block
// of 40 MB), and the states' count before it stays below seven eighths of the limit, where
// nothing collected.
std::string GrowBesideOwnStrings(bool keep)
{
    return std::string("local t = {} for i = 1, 2 ^ 19 do t[-i] = true end\n"
                       "local k = string.rep('d', 1000) local g = {} for i = 1, 28 * 1024 do g[i] = k .. i end ") +
           (keep ? "kept = g" : "g = nil") + "\nt[-2 ^ 19 - 1] = true\n";
}

// A state's own garbage, which its allocator cannot collect, refuses it no block that its
// live data can hold after a collection: the table beside 28 MB that the state itself dropped
// grows, in the level script and in a snippet's first lines, although its count with the new
// part passes a quarter more than the limit; and so does a text of 30 MB joined beside 23 MB
// of garbage, whose one instruction makes two blocks past the quarter (the buffer that the
// parts are copied into, then the string). Beside 28 MB that it keeps, the table's block is
// refused, with the memory's message, once the collection shows that the live data cannot
// hold it; the level ends and the game goes on.
TEST_F(GameScriptTest, AStatesOwnGarbageRefusesNoBlockThatItsLiveDataCanHold)
{
    struct Case {
        const char * name;
        std::string script;
        // Empty where the level plays to its end.
        std::string failure;
    };
    const Case cases[] = {
        {"the level script drops its strings", GrowBesideOwnStrings(false) + "SetStateFlag('done')\n", ""},
        {"a snippet's first lines drop theirs",
         "AddCallbackSnippet('grower')\nSetStateFlag('done')\n--[[snippet grower\n" + GrowBesideOwnStrings(false) +
             "SetStateFlag('grew')\n]]\n",
         ""},
        {"one instruction joins a text past the quarter beside the script's garbage",
         "local parts = {string.rep('a', 15 * 2 ^ 20), string.rep('b', 15 * 2 ^ 20)}\n"
         "for i = 1, 12 do collectgarbage() end\n" +
             BuildMegabytes(22, false) +
             "local joined = table.remove(parts) .. table.remove(parts)\n"
             "SetStateFlag('done')\n",
         ""},
        {"the level script keeps its strings", GrowBesideOwnStrings(true) + "SetStateFlag('done')\n",
         "levels.xml: room1/WordListLevel: not enough memory (the script may use 67108864 bytes)"},
    };
    StartLevelForBigData();
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        State().SetStateFlag("done", false);
        SetLevelScript(c.script);
        if (c.failure.empty()) {
            EndAfterScript();
            EXPECT_EQ(Loop(), LoopChooseLevel);
        } else {
            EXPECT_EQ(LoopFailure(), c.failure);
            EXPECT_EQ(Script().GetLevelScript(), nullptr);
        }
        EXPECT_EQ(State().GetStateFlag("done"), c.failure.empty());
    }
    EXPECT_TRUE(State().GetStateFlag("grew"));
    SetLevelScript("SetStateFlag('played')");
    EndAfterScript();
    EXPECT_EQ(Loop(), LoopChooseLevel);
    EXPECT_TRUE(State().GetStateFlag("played"));
}

// A snippet that the level script removes is closed at once, and leaves the states whose
// garbage the level's collections reach: the level script's growth past seven eighths of the
// limit then has the states that live collect, never the memory of a closed one.
TEST_F(GameScriptTest, ARemovedSnippetLeavesTheLevelsCollections)
{
    std::string snippets;
    for (int i = 1; i <= 3; ++i) {
        snippets += "--[[snippet gone" + std::to_string(i) + "\n" + BuildMegabytes(2, false) + "]]\n";
    }
    StartLevelForBigData();
    SetLevelScript("for i = 1, 3 do AddCallbackSnippet('gone' .. i) end\nAddCallbackSnippet('stays')\n"
                   "for i = 1, 3 do RemoveCallbackSnippet('gone' .. i) end\n" +
                   BuildMegabytes(48, false) + "WaitTime(0.1)\nSetStateFlag('done')\n" + snippets +
                   SnippetKeeping("stays", 1));
    std::vector<std::size_t> reached;
    game->onFrame = [&](FixtureGame & g) {
        if (LevelState().scriptCheckpoint == -1) {
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
            return;
        }
        reached.push_back(Script().GetBudget().GetCollectableCount());
    };
    EXPECT_EQ(Loop(), LoopChooseLevel);
    EXPECT_TRUE(State().GetStateFlag("done"));
    // The level script and the snippet that stays, in every frame of the wait.
    ASSERT_FALSE(reached.empty());
    EXPECT_THAT(reached, ::testing::Each(2u));
}

// A metamethod on the script's globals runs only in script code: the game's own lookups of
// its functions, hooks and pointers go past it, before a wait, during it and after the
// script; the script's own lookups that raise an error end the level at the metamethod.
TEST_F(GameScriptTest, AMetamethodOnTheGlobalsRunsOnlyInScriptCode)
{
    const std::string metatable = "setmetatable(_G, {__index = function(t, k) error('boom from __index') end})\n";
    StartLevel(zyn::test::ReadCorpusFile("level_script/level-script-globals-metatable.lua"));
    EndAfterScript();
    EXPECT_EQ(Loop(), LoopChooseLevel);

    SetLevelScript(metatable + "WaitTime(0.1) Checkpoint() SetStateFlag('after') WaitTime(0.1)");
    EndAfterScript();
    EXPECT_EQ(Loop(), LoopChooseLevel);
    EXPECT_TRUE(State().GetStateFlag("after"));

    SetLevelScript(metatable + "WaitTime(0.1)\nUnknown()");
    EXPECT_EQ(LoopFailure(), "levels.xml: room1/WordListLevel:1: boom from __index");
    EXPECT_EQ(Script().GetLevelScript(), nullptr);
}

TEST_F(GameScriptTest, GlobalsThatTheScriptOverwritesAreNotTaken)
{
    StartLevel(std::string());
    for (const char * script : {"GameScriptPtr = GameRunnerPtr Checkpoint()", "GameRunnerPtr = GameScriptPtr GameOver()"}) {
        SetLevelScript(script);
        EXPECT_EQ(LoopFailure(), std::string("levels.xml: room1/WordListLevel: ") +
                                     (std::string(script).rfind("GameScriptPtr =", 0) == 0 ? "GameScriptPtr was not set."
                                                                                          : "GameRunnerPtr was not set."));
    }
}

TEST_F(GameScriptTest, AWaitThatBlocksInputLiftsTheBlockAlsoWhenItIsBroken)
{
    StartLevel("WaitTime(0.5, false, true) WaitTime(5, true, true)");
    const LocationScreen & screen = *game->runner->GetLocationScreen();
    std::vector<bool> blocked;
    game->onFrame = [&](FixtureGame & g) {
        blocked.push_back(screen.IsInputBlocked());
        if (g.GetFrameCount() == 45) {
            g.gameScreen->EndLoop(LoopRestart, std::string());
        }
    };
    EXPECT_EQ(Loop(), LoopRestart);
    EXPECT_FALSE(screen.IsInputBlocked());
    EXPECT_EQ(LevelState().scriptCheckpoint, 0);
    EXPECT_EQ(std::count(blocked.begin(), blocked.end(), true), 45);
}

TEST_F(GameScriptTest, AWaitForAStateEndsWhenItIsSetAndABrokenOneLeavesNothingListed)
{
    StartLevel("WaitState('key') WaitState('key') WaitState('door')");
    game->onFrame = [this](FixtureGame & g) {
        if (g.GetFrameCount() == 5) {
            State().SetStateValue("key", "found");
        }
        if (g.GetFrameCount() == 10) {
            g.gameScreen->EndLoop(LoopRestart, std::string());
        }
    };
    EXPECT_EQ(Loop(), LoopRestart);
    EXPECT_EQ(LevelState().scriptCheckpoint, 2);
    EXPECT_EQ(game->gameScreen->GetWaitedOpCount(), 0u);
    EXPECT_EQ(Script().GetLevelScript(), nullptr);
}

// Writes the snippet functions that scripts call.
class SnippetCalls : public GameStateEventSink {
public:
    void OnSnippetFunctionCalled(GameState & /*state*/, const SnippetFunctionCall & call) override
    {
        std::string line = call.snippetName + "." + call.functionName;
        for (const std::string & argument : call.arguments) {
            line += " " + argument;
        }
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

TEST_F(GameScriptTest, TheStateFunctionsReadAndWriteTheGameState)
{
    Start({{"room1", c_Level,
            "EnableLevel('two', true)\n"
            "Trophy('gold') Trophy('gold')\n"
            "AddCallbackSnippet('snip')\n"
            "CallSnippetFunction('snip', 'Go', 1, 'x')\n"
            "SetStateValue('x', 'old') SetStateValue('x') SetStateValue('y', 5) SetStateFlag('f', false)\n"
            "if GetStateValue('y') == '5' and GetStateValue('x') == '' and not GetStateFlag('f') and "
            "GetLocationName() == 'room1' then SetStateFlag('ok') end\n"
            "--[[snippet snip\nfunction Go() end\n]]",
            ""},
           {"room2", "two", "", ""}});
    SnippetCalls calls;
    State().AddSink(calls);
    EndAfterScript();
    EXPECT_EQ(Loop(), LoopChooseLevel);
    State().RemoveSink(calls);

    EXPECT_TRUE(State().GetStateFlag("ok"));
    EXPECT_EQ(State().GetNextLevelLocation(), "room2");
    EXPECT_TRUE(State().IsNextLevelHighlightWay());
    EXPECT_TRUE(State().IsSaveRequested());
    EXPECT_EQ(State().GetLocationManager().FindLocation("room2")->GetGameState().GetCurrentLevel(), "two");
    EXPECT_TRUE(State().GetTrophyList().IsCollected("gold"));
    std::vector<std::string> snippets;
    State().GetCallbackSnippetNames(snippets);
    EXPECT_THAT(snippets, ElementsAre("snip"));
    EXPECT_THAT(calls.lines, ElementsAre("snip.Go 1 x"));
}

TEST_F(GameScriptTest, GameOverBeforeAWaitEndsTheLevelForTheMainMenu)
{
    StartLevel("GameOver() WaitTime(1) SetStateFlag('after')");
    int frames = 0;
    game->onFrame = [&frames](FixtureGame &) { ++frames; };
    EXPECT_EQ(Loop(), LoopMainMenu);
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(State().GetStateFlag("after"));
}

// A wait of the level script that the location loop's end overtakes: the player leaves the
// level in the pass in which the wait's time runs out or what it waits for is over, or the
// game ends then. The wait breaks all the same, and the script's next lines never run after
// the player left; only a wait whose search is over while the player leaves goes on (the
// story after the search), and never once the game ends.
struct OvertakenWait {
    const char * name;
    // The wait of each pass of the script's loop.
    const char * wait;
    // The test's step at the tenth frame: end the location loop, or the game.
    bool endsTheGame;
};

TEST_F(GameScriptTest, AWaitOvertakenByTheEndOfItsLoopBreaksThere)
{
    const OvertakenWait cases[] = {
        {"time that runs out as the player leaves", "WaitTime(0.001)", false},
        {"time that runs out as the game ends", "WaitTime(0.001)", true},
        {"a state set as the game ends", "SetStateFlag('go', false) WaitState('go')", true},
    };
    for (const OvertakenWait & overtaken : cases) {
        SCOPED_TRACE(overtaken.name);
        StartLevel(std::string("n = 0 while true do ") + overtaken.wait + " n = n + 1 SetStateValue('passes', n) end");
        std::string atTheEnd;
        game->onFrame = [&](FixtureGame & g) {
            // Every pass's wait is over by the end of its frame.
            State().SetStateFlag("go", true);
            if (g.GetFrameCount() != 10) {
                return;
            }
            atTheEnd = State().GetStateValue("passes");
            if (overtaken.endsTheGame) {
                g.context->QuitGameLoop();
            } else {
                g.gameScreen->EndLoop(LoopMainMenu, std::string());
            }
        };
        Loop();
        ASSERT_NE(atTheEnd, "") << "the script's loop did not pass before the end";
        EXPECT_EQ(State().GetStateValue("passes"), atTheEnd) << "the script went on after its loop's end";
    }
}

TEST_F(GameScriptTest, TheInitScriptRunsOnceEvenWhenItEndsByABreak)
{
    Start({{"room1", GameScript::c_InitLevel, "SetStateValue('init', GetStateValue('init') .. 'x') EndScript()", ""},
           {"room1", c_Level, "WaitTime(1)", ""}});
    for (int pass = 0; pass < 2; ++pass) {
        game->onFrame = [](FixtureGame & g) { g.gameScreen->EndLoop(LoopRestart, std::string()); };
        EXPECT_EQ(Loop(), LoopRestart);
    }
    EXPECT_EQ(State().GetStateValue("init"), "x");
    EXPECT_EQ(LevelState("room1", GameScript::c_InitLevel).scriptCheckpoint, -1);
}

TEST_F(GameScriptTest, AFailingScriptGetsTheVolumesAndTheTimeFactorBack)
{
    StartLevel("WaitTime(0.1) error('boom', 0)");
    zyn::Sound & sound = zyn::Sound::Instance();
    const float music = sound.GetVolumeTerm(zyn::e_SoundType::Music, zyn::e_VolumeTerm::User);
    game->onFrame = [this, &sound](FixtureGame &) {
        Script().SaveSoundVolume(zyn::e_SoundType::Music);
        sound.SetVolume(zyn::e_SoundType::Music, 0.2f, zyn::e_VolumeTerm::User);
        zyn::RendererClock::SetOverclocking(3.0f);
    };
    EXPECT_EQ(LoopFailure(), "levels.xml: room1/WordListLevel: boom");
    EXPECT_EQ(zyn::RendererClock::GetOverclocking(), 1.0f);
    EXPECT_EQ(sound.GetVolumeTerm(zyn::e_SoundType::Music, zyn::e_VolumeTerm::User), music);
    EXPECT_EQ(Script().GetLevelScript(), nullptr);
}

TEST_F(GameScriptTest, TheLevelSkipFollowsTheCheatScriptsToItsTargetAndEndsACycle)
{
    Start({{"room1", "one", "", "SetStateFlag('one') return 'two'"},
           {"room2", "two", "", "return 'three'"},
           {"room1", "three", "", "return 'one'"}},
          "room1");
    game->runner->SkipToLevel("THREE");
    EXPECT_EQ(State().GetCurrentLocationName(), "room1");
    EXPECT_EQ(State().GetCurrentLocation().GetGameState().GetCurrentLevel(), "three");
    EXPECT_TRUE(State().GetStateFlag("one"));
    EXPECT_EQ(LevelState("room1", "one").scriptCheckpoint, -1);
    EXPECT_EQ(LevelState("room2", "two").scriptCheckpoint, -1);

    game->runner->SkipToLevel("four");
    EXPECT_EQ(State().GetCurrentLocation().GetGameState().GetCurrentLevel(), "one");
    EXPECT_FALSE(State().GetStateFlag("one"));
}

// Every function of the registry declares what it takes, and the gate holds each call to it
// before the function runs: a text one byte past its size, a number past its range or NaN,
// and one argument more than declared are Lua's "bad argument" errors naming the function.
// A function that declares no arguments refuses any.
TEST_F(GameScriptTest, TheGateRefusesEveryArgumentThatAFunctionDoesNotDeclare)
{
    StartLevel(std::string());
    ASSERT_EQ(Script().GetFunctions().size(), 70u);
    for (const zyn::RefCounterPtr<ScriptFunction> & function : Script().GetFunctions()) {
        const std::string name = function->GetName();
        const ScriptSignature & signature = function->GetSignature();
        struct Wrong {
            int position;
            std::string argument;
            std::string why;
        };
        std::vector<Wrong> wrongs;
        // The declared parameters; one that repeats is like its first.
        const int declared = static_cast<int>(signature.GetParameters().size());
        for (int position = 1; position <= declared; ++position) {
            const ScriptParameter & parameter = signature.At(position);
            const bool textOrNumber = parameter.kind == ScriptParameter::e_Kind::TextOrNumber;
            if (parameter.kind == ScriptParameter::e_Kind::Text || textOrNumber) {
                ASSERT_GT(parameter.maxBytes, 0u) << name;
                ASSERT_LE(parameter.maxBytes, 65536u) << name;
                const std::string size = std::to_string(parameter.maxBytes);
                const std::string got = std::to_string(parameter.maxBytes + 1);
                wrongs.push_back({position, "string.rep('x', " + got + ")",
                                  "at most " + size + " bytes expected, got " + got});
            }
            if (parameter.kind == ScriptParameter::e_Kind::Number || textOrNumber) {
                ASSERT_TRUE(std::isfinite(parameter.lowest) && std::isfinite(parameter.highest)) << name;
                wrongs.push_back({position, "2 * " + std::to_string(parameter.highest), "number from "});
                wrongs.push_back({position, "0 / 0", "number from "});
                // A text that reads as a number is one.
                wrongs.push_back({position, "'" + std::to_string(2 * parameter.highest) + "'", "number from "});
            }
        }
        // A function that takes as many arguments as Lua passes cannot be given more.
        if (signature.GetMaxCount() < LUAI_MAXCSTACK) {
            wrongs.push_back({signature.GetMaxCount() + 1, "'more'",
                              "at most " + std::to_string(signature.GetMaxCount()) + " arguments expected"});
        }
        for (const Wrong & wrong : wrongs) {
            std::string call = name + "(";
            for (int position = 1; position < wrong.position; ++position) {
                call += AcceptedArgument(signature.At(position)) + ", ";
            }
            call += wrong.argument + ")";
            zyn::RefCounterPtr<zyn::LuaMachine> machine;
            ASSERT_TRUE(zyn::LuaMachine::Create(call, machine, nullptr)) << call;
            Script().RegisterFunctions(*machine);
            SetScriptGlobals(*machine, game->runner.Get(), &Script());
            std::string error;
            EXPECT_FALSE(machine->Execute(0, &error)) << call;
            EXPECT_THAT(error, ::testing::HasSubstr("bad argument #" + std::to_string(wrong.position) + " to '" + name +
                                                    "' (" + wrong.why))
                << call;
        }
    }
}

// Whatever a script makes the game keep has a limit in count and bytes; the call past it
// ends the level with an error that names it, and what was kept before stays.
TEST_F(GameScriptTest, WhatAScriptMakesTheGameKeepEndsAtItsLimitWithTheLevelNamed)
{
    // The refused calls spend the level's log share: the tests after this one in the same
    // process get a minute of their own.
    const OwnLogMinute minute;
    const std::string level = "levels.xml: room1/WordListLevel: ";
    const struct {
        const char * script;
        std::string error;
    } cases[] = {
        {"for i = 1, 5000 do SetStateFlag('f' .. i) end",
         "the game keeps no more state flags than 4096 of them or 262144 bytes"},
        {"for i = 1, 5000 do SetStateFlag('f' .. i, false) end\n"
         "local f = string.rep('f', 250) for i = 1, 5000 do SetStateFlag(f .. i) end",
         "the game keeps no more state flags than 4096 of them or 262144 bytes"},
        {"for i = 1, 2000 do FadeOut(0) end", "the game keeps no more than 1000 waited operations at once"},
        {"for i = 1, 100 do CreateDisclosure('d' .. i, 'cover', 'a') end",
         "the game keeps no more than 64 disclosures in a location"},
        {"for i = 1, 300 do AddActionRemark('a', 'r' .. i) end",
         "the game keeps no more action remarks in a location than 256 of them or 32768 bytes"},
        {"local r = string.rep('r', 4000) for i = 1, 100 do AddActionRemark('a', r .. i, 'act' .. i) end",
         "the game keeps no more action remarks in a location than 256 of them or 32768 bytes"},
    };
    StartLevel(std::string());
    for (const auto & c : cases) {
        SCOPED_TRACE(c.script);
        State().GetTrophyList().ResetTrophies();
        State().SetStateValue("progress", "kept");
        SetLevelScript(c.script);
        EXPECT_EQ(LoopFailure(), level + c.error);
        EXPECT_EQ(State().GetStateValue("progress"), "kept");
        EXPECT_EQ(Script().GetLevelScript(), nullptr);
        EXPECT_LE(State().GetTrophyList().GetCollectedTrophies().size(), TrophyList::c_CollectedLimit);
        EXPECT_LE(State().GetStateFlagBytes(), GameState::c_StateFlagBytesLimit);
    }
}

// What a level's script logs through its calls passes the level's log share: a flood of
// refused calls stops at the share, and one line naming the level tells what was dropped.
TEST_F(GameScriptTest, WhatALevelScriptLogsPassesTheLevelsShare)
{
    const OwnLogMinute minute;
    StartLevel("for i = 1, 20 do for j = 1, 1000 do Overclock(0) CadiEvent('missing' .. j) end WaitTime(0) end\n"
               "SetStateFlag('after')");
    // The calls' work is not what this weighs: on a slow build or a loaded machine it would pass
    // the frame bound, which other tests hold.
    Script().GetBudget().SetFrameLimit(3600.0, 3600.0);
    zyn::test::LogCapture log;
    EndAfterScript();
    EXPECT_EQ(Loop(), LoopChooseLevel);
    zyn::ScriptLogShare::Flush();

    EXPECT_TRUE(State().GetStateFlag("after"));
    std::size_t refusals = 0;
    for (const std::string & text : log.Texts(zyn::e_LogRecord::Warning)) {
        refusals += text.find("Overclock factor") != std::string::npos ? text.size() : 0;
    }
    EXPECT_GT(refusals, 0u);
    EXPECT_LE(refusals, zyn::ScriptLogShare::c_BytesPerMinute);
    EXPECT_THAT(log.Texts(zyn::e_LogRecord::Warning),
                Contains(::testing::HasSubstr("of the scripts of levels.xml: room1/WordListLevel dropped")));
}

// A level whose own script, or a snippet saved in the game, Lua's compiler works on long: the
// game compiles each in a state that spends from the level's budget from its making on, so the
// frame bound ends the compile once it has held the start for the allowance, naming the level
// or taking the snippet out of the game. The limits are measured against the compile itself.
TEST_F(GameScriptTest, AScriptThatCompilesSlowlyHoldsTheLevelsStartOnlyForTheAllowance)
{
    const std::string slow = zyn::test::SlowCompileText(240000);
    const zyn::ScriptClockReadings & clock = zyn::ScriptClockReadings::System();
    double before = clock.ThreadSeconds();
    ASSERT_TRUE(zyn::LuaMachine::CheckSyntax(slow, nullptr));
    const double compile = clock.ThreadSeconds() - before;
    const double allowance = compile / 4;
    RecordProperty("compile_seconds", std::to_string(compile));
    const std::string frames = "seconds of the frames for more than";
    // The snippet's text is another level's, so that the level's own script stays short.
    const std::string snippets = "--[[snippet slow\n" + slow + "\n]]";
    struct Case {
        const char * name;
        std::string script;
        const char * snippet;
    };
    const Case cases[] = {
        {"the level's own script", slow, nullptr},
        {"a saved snippet", "SetStateFlag('played')", "slow"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        Start({{"room1", c_Level, c.script, ""}, {"room1", "PictureListLevel", snippets, ""}});
        Script().GetBudget().SetFrameLimit(allowance / 10, allowance);
        if (c.snippet) {
            State().AddCallbackSnippet(c.snippet, "room1", "PictureListLevel");
        }
        zyn::test::LogCapture log;
        EndAfterScript();
        before = clock.ThreadSeconds();
        const std::string failure = LoopFailure();
        const double held = clock.ThreadSeconds() - before;
        // The allowance and what the stop's wait adds; the whole compile is four times it.
        EXPECT_LT(held, 2.5 * allowance) << "the whole compile takes " << compile << " s";
        if (!c.snippet) {
            EXPECT_THAT(failure, ::testing::StartsWith("levels.xml: room1/WordListLevel"));
            EXPECT_THAT(failure, ::testing::HasSubstr(frames));
            continue;
        }
        EXPECT_EQ(failure, "(no failure)");
        EXPECT_TRUE(State().GetStateFlag("played"));
        EXPECT_FALSE(State().HasCallbackSnippet(c.snippet));
        EXPECT_THAT(log.Texts(zyn::e_LogRecord::Error),
                    Contains(::testing::AllOf(::testing::HasSubstr("Callback snippet 'slow' skipped and removed"),
                                              ::testing::HasSubstr(frames))));
    }
}

// The game is asked to end while a saved snippet compiles slowly as the level starts: the
// compile stops, and every compile after it stops from its start (a level's script broken in
// its first line is never read), and none of it is the scripts' error: the loop goes on to take
// the end, nothing is logged as failed, the snippet stays in the save and the level's script
// has run for nothing.
TEST_F(GameScriptTest, TheEndOfTheGameDuringACompileIsNoScriptsError)
{
    const std::string snippets = "--[[snippet slow\n" + zyn::test::SlowCompileText(900000) + "\n]]";
    Start({{"room1", c_Level, "x = = 1", ""}, {"room1", "PictureListLevel", snippets, ""}});
    State().AddCallbackSnippet("slow", "room1", "PictureListLevel");
    zyn::test::LogCapture log;
    game->onFrame = [](FixtureGame & g) { g.gameScreen->EndLoop(LoopChooseLevel, std::string()); };
    {
        const EndAsked end;
        EXPECT_EQ(LoopFailure(), "(no failure)");
    }
    EXPECT_TRUE(State().HasCallbackSnippet("slow"));
    EXPECT_THAT(log.Texts(zyn::e_LogRecord::Error), ::testing::IsEmpty());
    EXPECT_EQ(LevelState().scriptCheckpoint, 0);
}

// Spends the scripts' clock by the seconds given when a script sets the state flag "spend",
// as a call that took that long would, and notes the frame at which each other flag was set.
class FlagSpending : public GameStateEventSink {
public:
    FlagSpending(FixtureGame & game, zyn::test::FakeScriptClock & clock, double seconds)
        : m_Game(game), m_Clock(clock), m_Seconds(seconds)
    {
        m_Game.State().AddSink(*this);
        m_Game.runner->GetScript().GetBudget().SetClockReadings(m_Clock);
    }
    ~FlagSpending() override
    {
        m_Game.runner->GetScript().GetBudget().SetClockReadings(zyn::ScriptClockReadings::System());
        m_Game.State().RemoveSink(*this);
    }
    FlagSpending(const FlagSpending &) = delete;
    FlagSpending & operator=(const FlagSpending &) = delete;

    void OnStateFlagChanged(GameState & /*state*/, const std::string & name) override
    {
        if (name == "spend") {
            m_Clock.Pass(m_Seconds);
            return;
        }
        setAt.emplace_back(name, m_Game.GetFrameCount());
    }
    std::vector<std::pair<std::string, int>> setAt;

private:
    FixtureGame & m_Game;
    zyn::test::FakeScriptClock & m_Clock;
    double m_Seconds;
};

// Saved snippets load in name order as the level starts. The first spends past the frame
// bound, which the making of the second finds: the first is stopped, and the turn is spent.
// The second, which did nothing wrong, is compiled all the same, and its first lines run at
// the next frame, with the turn's budget, not at once in a turn already spent.
TEST_F(GameScriptTest, ASnippetWhoseMakingFoundTheTurnSpentRunsItsFirstLinesAtTheNextFrame)
{
    StartLevel("--[[snippet a\nSetStateFlag('spend')\n]]\n"
               "--[[snippet b\nSetStateFlag('b ran')\n]]\n"
               "WaitTime(10)");
    zyn::test::FakeScriptClock clock;
    const FlagSpending spending(*game, clock, 1.5);
    Script().GetBudget().SetFrameLimit(0.1, 1.0);
    State().AddCallbackSnippet("a", "room1", c_Level);
    State().AddCallbackSnippet("b", "room1", c_Level);
    zyn::test::LogCapture log;
    const int start = game->GetFrameCount();
    game->onFrame = [start](FixtureGame & g) {
        if (g.GetFrameCount() >= start + 5) {
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(Loop(), LoopChooseLevel);
    EXPECT_FALSE(State().HasCallbackSnippet("a"));
    EXPECT_THAT(log.Texts(zyn::e_LogRecord::Error),
                Contains(::testing::HasSubstr("Callback snippet 'a' stopped and removed")));
    EXPECT_TRUE(State().HasCallbackSnippet("b"));
    ASSERT_EQ(spending.setAt.size(), 1u);
    EXPECT_EQ(spending.setAt[0].first, "b ran");
    EXPECT_GT(spending.setAt[0].second, start) << "its first lines ran in the turn that its making found spent";
}

// Which level's scripts, if any, cause each statistics event: the name that a statistics logger
// gives the event's record.
class CauseRecordingLogger : public zyn::StatisticsLogger {
public:
    void LogEvent(const std::string & name, const std::vector<std::string> & /*parameters*/) override
    {
        LogEvent(name);
    }
    void LogEvent(const std::string & name) override
    {
        events.emplace_back(name, zyn::ScriptLogShare::CausingLevel());
    }
    bool IsLogging() const override { return true; }

    std::vector<std::pair<std::string, std::string>> events;
};

// The statistics events that a level's script causes name the level, also after it waited;
// the game's own events, among them those of the frames it runs while the script waits, name
// none.
TEST_F(GameScriptTest, StatisticsEventsThatALevelScriptCausesNameTheLevel)
{
    const OwnLogMinute minute;
    const zyn::RefCounterPtr<CauseRecordingLogger> logger(new CauseRecordingLogger());
    StartLevel("LogEvent('from script', 'a')\nWaitTime(100)\nLogEvent('after the wait')");
    zyn::ApplicationStatistics::SetLogger(logger);
    game->onFrame = [this](FixtureGame & g) {
        zyn::ApplicationStatistics::LogEvent("frame");
        if (LevelState().scriptCheckpoint == -1) {
            g.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(Loop(), LoopChooseLevel);
    zyn::ApplicationStatistics::SetLogger(nullptr);

    const std::string level = "levels.xml: room1/WordListLevel";
    std::vector<std::pair<std::string, std::string>> scripts;
    std::size_t frames = 0;
    for (const auto & event : logger->events) {
        if (event.first == "frame") {
            EXPECT_EQ(event.second, "");
            ++frames;
        } else if (!event.second.empty()) {
            scripts.push_back(event);
        }
    }
    EXPECT_GT(frames, 1u);
    EXPECT_THAT(scripts, ElementsAre(Pair("from script", level), Pair("after the wait", level)));
}

// Only the game's own trophies are awards: any other id is refused with a warning at the
// script's line, so that no number of them takes the room of one the player earns.
TEST_F(GameScriptTest, ATrophyThatTheGameDoesNotDefineIsRefusedAndTheGamesOwnAlwaysFit)
{
    const OwnLogMinute minute;
    StartLevel("for i = 1, 1000 do Trophy('t' .. i) end\n"
               "Trophy('gold') Trophy('gold') Trophy('Poet') Trophy('Nowhere')\n"
               "SetStateFlag('after')");
    zyn::test::LogCapture log;
    EndAfterScript();
    EXPECT_EQ(Loop(), LoopChooseLevel);

    EXPECT_TRUE(State().GetStateFlag("after"));
    EXPECT_THAT(State().GetTrophyList().GetCollectedTrophies(), ElementsAre("gold", "Poet"));
    const std::string level = "levels.xml: room1/WordListLevel:";
    const std::string tail = "' is none that the game defines; the call is ignored.";
    for (const std::string & warning : {level + "1: the trophy 't1" + tail, level + "1: the trophy 't1000" + tail}) {
        EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Warning, warning)));
    }
}

// A host program may register the functions on a Lua state of its own: they are its globals,
// and, without the runner, each call raises Lua's error "GameRunnerPtr was not set." (the
// runner's own ones "GameScriptPtr was not set."). The gate checks the arguments first, and
// charges nothing where there is no budget. Nothing panics.
TEST(ScriptGateTest, AHostProgramsOwnStateGetsTheFunctionsWhichNeedTheRunner)
{
    GameScript script;
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "live");
        lua_State * state = luaL_newstate();
        ASSERT_NE(state, nullptr);
        luaL_openlibs(state);
        lua_atpanic(state, [](lua_State *) -> int {
            ADD_FAILURE() << "the state panicked";
            std::abort();
        });
        if (replay) {
            script.RegisterReplayFunctions(state);
        } else {
            script.RegisterFunctions(state);
        }
        EXPECT_EQ(lua_gettop(state), 0);
        const auto run = [state](const std::string & code) {
            const int status = luaL_dostring(state, code.c_str());
            std::string message = status == 0 ? "(ran)" : lua_tostring(state, -1);
            lua_settop(state, 0);
            return message;
        };
        for (const zyn::RefCounterPtr<ScriptFunction> & function : script.GetFunctions()) {
            const std::string call = AcceptedCall(*function);
            const bool needsRunner = !replay || function->GetReplayFunction() == function->GetFunction();
            const std::string message = run(call);
            if (needsRunner) {
                EXPECT_EQ(message, "GameRunnerPtr was not set.") << call;
            } else if (function->GetReplayFunction() == &ScriptFunction::NoEffect) {
                EXPECT_EQ(message, "(ran)") << call;
            }
        }
        // What the declarations take besides short words: any length of a cut text, any number
        // of an unchecked one, any value of a flag. The gate lets it through to the runner.
        for (const zyn::RefCounterPtr<ScriptFunction> & function : script.GetFunctions()) {
            const ScriptSignature & signature = function->GetSignature();
            if (replay && function->GetReplayFunction() != function->GetFunction()) {
                continue;
            }
            for (int position = 1; position <= static_cast<int>(signature.GetParameters().size()); ++position) {
                const ScriptParameter & parameter = signature.At(position);
                const std::map<ScriptParameter::e_Kind, std::string> taken = {
                    {ScriptParameter::e_Kind::CutText,
                     "string.rep('x', " + std::to_string(2 * parameter.maxBytes) + ")"},
                    {ScriptParameter::e_Kind::AnyNumber, "0 / 0"},
                    {ScriptParameter::e_Kind::Flag, "{}"}};
                const auto found = taken.find(parameter.kind);
                if (found == taken.end()) {
                    continue;
                }
                std::string call = std::string(function->GetName()) + "(";
                for (int before = 1; before < position; ++before) {
                    call += AcceptedArgument(signature.At(before)) + ", ";
                }
                call += found->second + ")";
                EXPECT_EQ(run(call), "GameRunnerPtr was not set.") << call;
            }
        }
        EXPECT_THAT(run("Trophy({})"),
                    ::testing::HasSubstr("bad argument #1 to 'Trophy' (string expected, got table)"));
        EXPECT_THAT(run("Trace(string.rep('x', 100000))"), ::testing::AnyOf("GameRunnerPtr was not set.", "(ran)"));
        EXPECT_EQ(run("Checkpoint()"), "GameScriptPtr was not set.");
        EXPECT_EQ(run("return pcall(IsBeforeCheckpoint)"), "(ran)");
        lua_close(state);
    }
}

// The bytes that a function may copy of its arguments count against the state's memory while
// it runs; past the limit the call is refused before the function runs, and the script ends
// as on any allocation refused.
TEST(ScriptGateTest, TheCopiesOfACallsArgumentsCountAgainstTheScriptsMemory)
{
    zyn::RefCounterPtr<zyn::LuaMachine> machine;
    ASSERT_TRUE(zyn::LuaMachine::Create("local s = string.rep('x', 100000)\nKeep(s, 12)\nFill()\nKeep(s)\nKeep('late')",
                                        machine, nullptr));
    machine->SetMemoryLimit(1 << 20);
    zyn::ScriptBudget & budget = machine->GetBudget();
    std::vector<long long> charged;
    using namespace zyn::ScriptParameters;
    ScriptGate::Register(*machine, "Keep", ScriptSignature({Text(1 << 20), OptionalNumber(0, 100)}),
                         ScriptGate::e_Needs::Nothing, [&](lua_State *, const zyn::ScriptArguments &) {
                             charged.push_back(budget.GetMemoryUse() - machine->GetMemoryUse());
                             return 0;
                         });
    long long filled = 0;
    ScriptGate::Register(*machine, "Fill", ScriptSignature({}), ScriptGate::e_Needs::Nothing,
                         [&](lua_State *, const zyn::ScriptArguments &) {
        filled = budget.GetMemoryLimit() - budget.GetMemoryUse() - 50000;
        budget.AddMemory(filled);
        return 0;
    });
    std::string error;
    EXPECT_FALSE(machine->Execute(0, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("not enough memory (the script may use 1048576 bytes)"));
    // The text's bytes; the number is read as it is.
    EXPECT_THAT(charged, ElementsAre(100000));
    budget.AddMemory(-filled);
    EXPECT_EQ(budget.GetMemoryUse(), machine->GetMemoryUse());
}

TEST_F(GameScriptTest, AFreshStateKnowsEveryFunctionAndTheSafeLibraries)
{
    StartLevel(std::string());
    std::string names = "'EndScript', 'Checkpoint', 'IsBeforeCheckpoint'";
    for (const zyn::RefCounterPtr<ScriptFunction> & function : Script().GetFunctions()) {
        names += std::string(", '") + function->GetName() + "'";
    }
    const std::string check = "for _, name in ipairs({" + names +
                              "}) do if type(_G[name]) ~= 'function' then error(name, 0) end end\n"
                              "for _, lib in ipairs({'string', 'table', 'math', 'coroutine'}) do "
                              "if type(_G[lib]) ~= 'table' then error(lib, 0) end end\n"
                              "for _, name in ipairs({'io', 'os', 'debug', 'package', 'require', 'module', 'dofile', "
                              "'loadfile', 'load'}) do if _G[name] ~= nil then error(name, 0) end end\n"
                              "SetStateFlag('checked')";
    SetLevelScript(check);
    EndAfterScript();
    EXPECT_EQ(Loop(), LoopChooseLevel);
    EXPECT_TRUE(State().GetStateFlag("checked"));
    ASSERT_EQ(Script().GetFunctions().size(), 70u);
    EXPECT_STREQ(Script().GetFunctions()[53]->GetName(), "BlockPlayerInput");
    EXPECT_STREQ(Script().GetFunctions()[69]->GetName(), "Trace");
}

} // namespace
} // namespace TarnelCore
