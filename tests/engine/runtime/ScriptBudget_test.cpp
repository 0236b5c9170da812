#include "engine/runtime/ScriptBudget.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/LuaError.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/ScriptWorkCharge.h"

#include "support/FakeScriptClock.h"
#include "support/SlowCompileText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zyn {
namespace {

// A state of the budget, as the game makes it: its making and compile are its time there.
RefCounterPtr<LuaMachine> Machine(const std::string & script, const std::string & name, ScriptBudget & budget)
{
    RefCounterPtr<LuaMachine> machine;
    std::string error;
    EXPECT_TRUE(LuaMachine::Create(script, machine, &error, name, &budget)) << script << ": " << error;
    return machine;
}

// Spends seconds of the thread's processor time, as the engine's work for a host call does.
void Busy(double seconds)
{
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
    };
    const double end = now() + seconds;
    while (now() < end) {
    }
}

// Calls the global function of the state, without arguments; false with the error.
bool CallGlobal(LuaMachine & machine, const char * name, std::string & error)
{
    lua_getglobal(machine, name);
    return machine.Call(0, 0, &error);
}

// The scripts of a level under the game's budget, on clocks that move only by what the
// scripts spend ("work(seconds)") and by the game's own sixtieth of a second a frame: the
// frames, their scripts' seconds and when each ended are kept.
class FakeLevel {
public:
    static constexpr double c_GameFrame = 1.0 / 60;

    FakeLevel() : budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame))
    {
        budget->SetClockReadings(clock);
        budget->SetTimeLimit(1e9);
        budget->SetInstructionLimit(1LL << 60);
        m_FrameStart = clock.ThreadSeconds();
    }
    // A state of the budget, its script run, with "work"; null when the compile or the run
    // failed.
    RefCounterPtr<LuaMachine> Make(const std::string & script, const std::string & name, std::string & error)
    {
        RefCounterPtr<LuaMachine> machine;
        if (!LuaMachine::Create(script, machine, &error, name, budget.Get())) {
            return machine;
        }
        machine->RegisterFunction("work", ScriptSignature({ScriptParameters::Number(0, 60)}),
                                  [this](lua_State *, const ScriptArguments & arguments) {
            clock.Spend(arguments.CheckNumber(1));
            return 0;
        });
        return machine->Execute(0, &error) ? machine : RefCounterPtr<LuaMachine>();
    }
    // The game shows the frame and turns the budget.
    void EndFrame()
    {
        frames.push_back({clock.WallSeconds(), clock.ThreadSeconds() - m_FrameStart});
        clock.Wait(c_GameFrame);
        budget->NewTurn();
        m_FrameStart = clock.ThreadSeconds();
    }
    // The most seconds that the frames past the frame limit took within any window.
    double MostHeldInAWindow(double frameLimit) const
    {
        double most = 0.0;
        for (std::size_t last = 0; last < frames.size(); ++last) {
            double held = 0.0;
            for (std::size_t frame = 0; frame <= last; ++frame) {
                if (frames[last].end - frames[frame].end < ScriptBudget::c_SlowWindow && frames[frame].spent > frameLimit) {
                    held += frames[frame].spent;
                }
            }
            most = std::max(most, held);
        }
        return most;
    }
    // The most seconds that scripts took of one frame from the wall time on.
    double LongestFrameAfter(double wall) const
    {
        double longest = 0.0;
        for (const Frame & frame : frames) {
            longest = frame.end > wall ? std::max(longest, frame.spent) : longest;
        }
        return longest;
    }
    double Now() const { return clock.WallSeconds(); }

    struct Frame {
        double end;
        double spent;
    };
    test::FakeScriptClock clock;
    RefCounterPtr<ScriptBudget> budget;
    std::vector<Frame> frames;

private:
    double m_FrameStart = 0.0;
};

// The states of a game's budget count their instructions together from one frame to the
// next, whoever runs them, and the one that spent most pays: a state that spends nearly all the
// count is stopped when a calm one after it passes the sum, the calm one runs to its end, and
// calls that would begin after that wait for the next turn without blame.
TEST(ScriptBudgetTest, TheStateThatSpentTheCountIsStoppedNotTheOneThatPassedIt)
{
    const RefCounterPtr<ScriptBudget> budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame));
    budget->SetInstructionLimit(20000);
    const RefCounterPtr<LuaMachine> spender = Machine("function hook() for i = 1, 19000 do end end", "spender", *budget);
    const RefCounterPtr<LuaMachine> calm = Machine("n = 0 function hook() for i = 1, 3000 do end n = n + 1 end", "calm", *budget);
    std::string error;
    ASSERT_TRUE(spender->Execute(0, &error)) << error;
    ASSERT_TRUE(calm->Execute(0, &error)) << error;
    EXPECT_TRUE(CallGlobal(*spender, "hook", error)) << error;
    EXPECT_TRUE(CallGlobal(*calm, "hook", error)) << "the calm state passed the sum but spent little: " << error;
    EXPECT_TRUE(budget->IsStoppedForItsShare(spender.Get()));
    EXPECT_FALSE(budget->IsStoppedForItsShare(calm.Get()));
    // The turn is spent: the calm state's next call waits, unblamed.
    EXPECT_FALSE(CallGlobal(*calm, "hook", error));
    EXPECT_FALSE(calm->WasStoppedByLimit()) << error;

    budget->NewTurn();
    EXPECT_FALSE(CallGlobal(*spender, "hook", error));
    EXPECT_EQ(error, "spender: the script ran 20000 instructions without letting the game go on");
    EXPECT_TRUE(spender->WasStoppedByLimit());
    EXPECT_TRUE(CallGlobal(*calm, "hook", error)) << error;
    lua_getglobal(*calm, "n");
    EXPECT_EQ(lua_tointeger(*calm, -1), 2);
    // Stopped once, the spender starts anew.
    budget->NewTurn();
    EXPECT_TRUE(CallGlobal(*spender, "hook", error)) << error;
    ASSERT_EQ(luaL_loadstring(*calm, "error('its own')"), 0);
    EXPECT_FALSE(calm->Execute(0, &error));
    EXPECT_FALSE(calm->WasStoppedByLimit()) << "an error of the script's own spends nothing";
}

// Many states that each take a little of every frame, each far within the frame limit, add
// up to frames that pass it: the frame bound holds for their sum, so a frame never runs much
// more than the allowance of their calls, the states that took most of it are stopped (and
// called no more, as the game takes a stopped snippet out), and the frames come back within
// the limit. The clocks are the test's: a loaded machine decides nothing.
TEST(ScriptBudgetTest, ManySmallSpendersCannotAddUpToHeldFrames)
{
    const double each = 0.001;
    const double frameLimit = 0.003;
    const double allowance = 0.03;
    FakeLevel level;
    level.budget->SetFrameLimit(frameLimit, allowance);
    std::vector<RefCounterPtr<LuaMachine>> states;
    for (int index = 0; index < 40; ++index) {
        std::string error;
        states.push_back(level.Make("function frame() work(" + std::to_string(each) + ") end",
                                    "state" + std::to_string(index), error));
        ASSERT_TRUE(states.back()) << error;
    }
    int mostInAFrame = 0;
    std::vector<int> ran;
    for (int frame = 0; frame < 40; ++frame) {
        int calls = 0;
        for (auto state = states.begin(); state != states.end();) {
            std::string error;
            const bool done = CallGlobal(**state, "frame", error);
            calls += done ? 1 : 0;
            if (!done && (*state)->WasStoppedByLimit()) {
                EXPECT_THAT(error, ::testing::HasSubstr("seconds of the frames for more than"));
                state = states.erase(state);
                continue;
            }
            ++state;
        }
        mostInAFrame = std::max(mostInAFrame, calls);
        ran.push_back(calls);
        level.EndFrame();
    }
    // The allowance and the call that runs when the sum passes it.
    EXPECT_LE(mostInAFrame, static_cast<int>((allowance + frameLimit) / each) + 2);
    EXPECT_LE(level.MostHeldInAWindow(frameLimit), allowance + each + 1e-9);
    EXPECT_LT(states.size(), 40U) << "no state was stopped";
    EXPECT_FALSE(states.empty()) << "the frames within the limit stop nobody";
    // The last frames stay within the frame limit.
    EXPECT_LE(ran.back(), static_cast<int>(frameLimit / each) + 1);
}

// A level script that makes a burning state again after each stop, a few instructions a frame
// itself: what the stopped and ended states spent stays in the window, so the frames past
// the limit take no more than the allowance in any window, however often the burner comes
// back and under whatever name; made again under its name within the window it is stopped
// before it spends. The level script is never blamed.
TEST(ScriptBudgetTest, ABurnerMadeAgainAfterEachStopHoldsTheGameOnlyForTheAllowance)
{
    struct Case {
        const char * name;
        bool sameName;
    };
    for (const Case & c : {Case{"made again under its name", true}, Case{"made again under a new name", false}}) {
        FakeLevel level;
        std::string error;
        const RefCounterPtr<LuaMachine> calm = level.Make("function frame() work(0.001) end", "level", error);
        ASSERT_TRUE(calm) << error;
        RefCounterPtr<LuaMachine> burner;
        int made = 0;
        int burned = 0;
        const double start = level.Now();
        while (level.Now() - start < 60.0) {
            EXPECT_TRUE(CallGlobal(*calm, "frame", error)) << c.name << ": " << error;
            if (!burner) {
                const std::string name = c.sameName ? "burner" : "burner" + std::to_string(made);
                ++made;
                burner = level.Make("function frame() while true do work(0.01) end end", name, error);
            }
            if (burner && !CallGlobal(*burner, "frame", error)) {
                ++burned;
                EXPECT_TRUE(burner->WasStoppedByLimit()) << c.name << ": " << error;
                burner.Reset();
            }
            level.EndFrame();
        }
        EXPECT_GT(burned, 2) << c.name;
        EXPECT_LE(level.MostHeldInAWindow(ScriptBudget::c_DefaultFrameLimit), ScriptBudget::c_DefaultSlowAllowance + 0.02)
            << c.name;
        if (c.sameName) {
            // Refused at once within the window after each stop: it burns about once a window.
            EXPECT_LE(burned, static_cast<int>(60.0 / ScriptBudget::c_SlowWindow) + 1) << c.name;
            EXPECT_GT(made, 1000) << c.name;
        }
    }
}

// Snippets of a level that all fail in their first lines, on the memory limit, as they load
// at its start: what the ended ones spent stays in the frame and the window, so the first
// frame ends at the allowance, those after it load in later frames within the bound, and
// every one is tried.
TEST(ScriptBudgetTest, ManyStatesFailingAtTheStartHoldItOnlyForTheAllowance)
{
    FakeLevel level;
    level.budget->SetMemoryLimit(1 << 20);
    std::vector<std::string> waiting;
    for (int index = 0; index < 200; ++index) {
        waiting.push_back("snippet" + std::to_string(index));
    }
    int tried = 0;
    int refusedMemory = 0;
    while (!waiting.empty() && level.frames.size() < 10000) {
        // As the game loads snippets: those that the spent turn would refuse wait for the next.
        while (!waiting.empty() && !level.budget->IsSpent()) {
            std::string error;
            EXPECT_FALSE(level.Make("for i = 1, 15 do work(0.01) end local s = string.rep('x', 2 ^ 21)", waiting.front(),
                                    error));
            refusedMemory += error.find("not enough memory") != std::string::npos ? 1 : 0;
            waiting.erase(waiting.begin());
            ++tried;
        }
        level.EndFrame();
    }
    EXPECT_EQ(tried, 200);
    EXPECT_GT(refusedMemory, 0);
    ASSERT_FALSE(level.frames.empty());
    EXPECT_LE(level.frames.front().spent, ScriptBudget::c_DefaultSlowAllowance + 0.02);
    EXPECT_LE(level.MostHeldInAWindow(ScriptBudget::c_DefaultFrameLimit), ScriptBudget::c_DefaultSlowAllowance + 0.02);
}

// A hundred states whose hooks each take 0.07 seconds at every game second, each far within
// the frame limit, called as the game calls hooks (those refused in a spent turn after the next
// frame): they hold the game once for about the allowance, and after that window the frames
// are the game's again.
TEST(ScriptBudgetTest, ManyStatesSpendingOnceEachHoldTheGameOnlyForTheAllowance)
{
    FakeLevel level;
    std::vector<RefCounterPtr<LuaMachine>> states;
    for (int index = 0; index < 100; ++index) {
        std::string error;
        states.push_back(level.Make("function OnGameTimeChanged() for i = 1, 7 do work(0.01) end end",
                                    "snippet" + std::to_string(index), error));
        ASSERT_TRUE(states.back()) << error;
    }
    std::vector<bool> due(states.size(), false);
    const double start = level.Now();
    double nextSecond = start;
    while (level.Now() - start < 30.0) {
        if (level.Now() >= nextSecond) {
            std::fill(due.begin(), due.end(), true);
            nextSecond += 1.0;
        }
        for (std::size_t index = 0; index < states.size() && !level.budget->IsSpent(); ++index) {
            if (!due[index] || !states[index]) {
                continue;
            }
            due[index] = false;
            std::string error;
            if (!CallGlobal(*states[index], "OnGameTimeChanged", error)) {
                EXPECT_TRUE(states[index]->WasStoppedByLimit()) << error;
                states[index].Reset();
            }
        }
        level.EndFrame();
    }
    EXPECT_LE(level.MostHeldInAWindow(ScriptBudget::c_DefaultFrameLimit), ScriptBudget::c_DefaultSlowAllowance + 0.07);
    EXPECT_LE(level.LongestFrameAfter(start + ScriptBudget::c_SlowWindow), ScriptBudget::c_DefaultFrameLimit);
}

// The time limit of a turn holds for the states of the budget together, those that ended in
// it included: the state that spent most is stopped, though none passed the limit alone.
TEST(ScriptBudgetTest, TheTimeLimitHoldsForTheStatesOfABudgetTogether)
{
    for (const bool firstEnds : {false, true}) {
        FakeLevel level;
        level.budget->SetTimeLimit(5.0);
        level.budget->SetFrameLimit(1e6, 1e6);
        std::string error;
        RefCounterPtr<LuaMachine> first = level.Make("function turn() for i = 1, 35 do work(0.1) end end", "first", error);
        const RefCounterPtr<LuaMachine> second =
            level.Make("function turn() for i = 1, 20 do work(0.1) end done = true end", "second", error);
        ASSERT_TRUE(first && second) << error;
        ASSERT_TRUE(CallGlobal(*first, "turn", error)) << error;
        if (firstEnds) {
            first.Reset();
        }
        // Together they pass the limit in the second's call.
        EXPECT_EQ(CallGlobal(*second, "turn", error), !firstEnds) << firstEnds << ": " << error;
        if (firstEnds) {
            EXPECT_THAT(error, ::testing::EndsWith("the script ran 5 seconds without letting the game go on"));
        } else {
            EXPECT_TRUE(level.budget->IsStoppedForItsShare(first.Get())) << "the state that spent most pays";
        }
        EXPECT_TRUE(level.budget->IsSpent());
    }
}

// The memory limit holds for all the states of the budget together, and a state that ends
// gives its memory back.
TEST(ScriptBudgetTest, StatesOfOneBudgetShareTheMemoryLimit)
{
    const RefCounterPtr<ScriptBudget> budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame));
    budget->SetMemoryLimit(8 << 20);
    const char * script = "kept = {} for i = 1, 5 do kept[i] = string.rep(i, 2 ^ 20) end";
    std::string error;
    RefCounterPtr<LuaMachine> first = Machine(script, "first", *budget);
    ASSERT_TRUE(first->Execute(0, &error)) << error;
    const RefCounterPtr<LuaMachine> second = Machine(script, "second", *budget);
    EXPECT_FALSE(second->Execute(0, &error));
    EXPECT_EQ(error, "second: not enough memory (the script may use 8388608 bytes)");
    EXPECT_TRUE(second->WasStoppedByLimit());

    first.Reset();
    ASSERT_EQ(luaL_loadstring(*second, script), 0);
    EXPECT_TRUE(second->Execute(0, &error)) << error;
}

// A block past the quarter more than the limit that the states are granted until the growing
// state's collection is granted too, when it could fit after that collection, and so are the
// next blocks of the same instruction: what the states hold meanwhile stays within the quarter
// and one limit's worth of blocks since the first, counted in Lua's count and in the pools, and
// nothing more is granted past it until the collection.
TEST(ScriptBudgetTest, BlocksPastTheQuarterAreGrantedOnlyWithinTheQuarterAndTheLimit)
{
    const long long megabyte = 1LL << 20;
    ScriptBudget budget;
    ASSERT_EQ(budget.GetMemoryLimit(), 64 * megabyte);
    EXPECT_EQ(budget.GetMemoryGrant(), 80 * megabyte);
    EXPECT_FALSE(budget.GrantBlock(65 * megabyte, 0)) << "a block larger than the limit";

    budget.AddMemory(48 * megabyte);
    budget.AddHeldMemory(50 * megabyte);
    ASSERT_TRUE(budget.GrantBlock(40 * megabyte, 0));
    EXPECT_EQ(budget.GetMemoryGrant(), 88 * megabyte);
    budget.AddMemory(40 * megabyte);
    budget.AddHeldMemory(40 * megabyte);
    EXPECT_LE(budget.MemoryPressure(0, 40 * megabyte), budget.GetMemoryGrant()) << "the pool's ask to hold it";

    ASSERT_TRUE(budget.GrantBlock(24 * megabyte, 0)) << "a second block, within the limit since the first";
    EXPECT_EQ(budget.GetMemoryGrant(), 112 * megabyte);
    budget.AddMemory(24 * megabyte);
    EXPECT_FALSE(budget.GrantBlock(1, 0)) << "a third block, past the limit since the first";
    EXPECT_FALSE(budget.GrantBlock(0, 80 * megabyte)) << "the pools past it";

    budget.EndBlockGrant();
    EXPECT_EQ(budget.GetMemoryGrant(), 80 * megabyte);
    EXPECT_FALSE(budget.GrantBlock(megabyte, 0)) << "the states hold more than the quarter";
    budget.AddMemory(-64 * megabyte);
    EXPECT_TRUE(budget.GrantBlock(40 * megabyte, 0)) << "once the collection freed it";
}

// Calls from the engine into the scripts of one budget nest at most to its depth, across
// states: the call that would go deeper fails, and the calls around it go on.
TEST(ScriptBudgetTest, CallsAcrossStatesNestToTheDepthLimit)
{
    const RefCounterPtr<ScriptBudget> budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame));
    const char * script = "function pass(n) depth = n local ok, message = other(n + 1) if not ok then refused = message end end";
    const RefCounterPtr<LuaMachine> ring[] = {Machine(script, "a", *budget), Machine(script, "b", *budget)};
    for (int index = 0; index < 2; ++index) {
        LuaMachine & next = *ring[1 - index];
        ring[index]->RegisterFunction("other", ScriptSignature({ScriptParameters::Number(0, 1e9)}),
                                      [&next](lua_State * state, const ScriptArguments &) {
            lua_getglobal(next, "pass");
            lua_pushnumber(next, lua_tonumber(state, 1));
            std::string error;
            const bool done = next.Call(1, 0, &error);
            lua_pushboolean(state, done);
            lua_pushlstring(state, error.data(), error.size());
            return 2;
        });
        std::string error;
        ASSERT_TRUE(ring[index]->Execute(0, &error)) << error;
    }
    lua_getglobal(*ring[0], "pass");
    lua_pushnumber(*ring[0], 1);
    std::string error;
    ASSERT_TRUE(ring[0]->Call(1, 0, &error)) << error;
    EXPECT_EQ(budget->GetDepth(), 0);
    // The 20th call is the last: the one it makes is refused.
    lua_getglobal(*ring[1], "depth");
    EXPECT_EQ(lua_tointeger(*ring[1], -1), ScriptBudget::c_DepthLimit);
    lua_getglobal(*ring[1], "refused");
    EXPECT_STREQ(lua_tostring(*ring[1], -1), "a: script calls nested more than 20 deep in the engine");
}

// A call from the engine counts its instructions however few they are, though the limits are
// checked only every so many; once the budget is spent, no call runs any until the game turns.
TEST(ScriptBudgetTest, ShortCallsCountAndASpentBudgetRunsNoneUntilTheGameTurns)
{
    const RefCounterPtr<ScriptBudget> budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame));
    budget->SetInstructionLimit(20000);
    const RefCounterPtr<LuaMachine> machine = Machine("n = 0 function hook() n = n + 1 end", "short", *budget);
    std::string error;
    ASSERT_TRUE(machine->Execute(0, &error)) << error;
    // Each call runs a few instructions: fewer calls than the limit spend it.
    int calls = 0;
    while (calls < 1000000 && CallGlobal(*machine, "hook", error)) {
        ++calls;
    }
    EXPECT_LT(calls, 20000);
    EXPECT_THAT(error, ::testing::HasSubstr("the script ran 20000 instructions without letting the game go on"));
    auto counted = [&machine] {
        lua_getglobal(*machine, "n");
        const lua_Integer n = lua_tointeger(*machine, -1);
        lua_pop(*machine, 1);
        return n;
    };
    const lua_Integer before = counted();
    // Stopped once, the state has paid; its next call in the spent turn waits for the next.
    EXPECT_FALSE(CallGlobal(*machine, "hook", error));
    EXPECT_EQ(error, "short: not called: the scripts spent their budget before the game went on");
    EXPECT_FALSE(machine->WasStoppedByLimit());
    EXPECT_EQ(counted(), before);

    budget->NewTurn();
    EXPECT_TRUE(CallGlobal(*machine, "hook", error)) << error;
    EXPECT_EQ(counted(), before + 1);
}

// Hooks of two states that each call the other's three times, each call a few instructions
// long and its failures caught, branch into a tree of 3^20 calls within the depth limit: the
// instruction limit ends them after fewer calls than it counts.
TEST(ScriptBudgetTest, CallsThatBranchAcrossStatesEndAtTheInstructionLimit)
{
    const RefCounterPtr<ScriptBudget> budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame));
    budget->SetInstructionLimit(20000);
    const char * script = "function pass() other() other() other() end";
    const RefCounterPtr<LuaMachine> ring[] = {Machine(script, "a", *budget), Machine(script, "b", *budget)};
    // A fuse far above the limit, so that a run without the limit fails instead of hanging.
    long long calls = 0;
    for (int index = 0; index < 2; ++index) {
        LuaMachine & next = *ring[1 - index];
        ring[index]->RegisterFunction("other", ScriptSignature({}),
                                      [&next, &calls](lua_State *, const ScriptArguments &) {
            if (++calls > 1000000) {
                return 0;
            }
            lua_getglobal(next, "pass");
            std::string error;
            next.Call(0, 0, &error);
            return 0;
        });
        std::string error;
        ASSERT_TRUE(ring[index]->Execute(0, &error)) << error;
    }
    std::string error;
    CallGlobal(*ring[0], "pass", error);
    EXPECT_LT(calls, 20000);
    EXPECT_EQ(budget->GetDepth(), 0);
    EXPECT_TRUE(budget->IsSpent());
}

// A function that a coroutine calls sets a global through the globals' metamethod on the
// coroutine's own thread, and the script runs on.
TEST(ScriptBudgetTest, SetGlobalActsOnTheThreadThatRuns)
{
    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create("setmetatable(_G, {__newindex = function(t, k, v) rawset(t, k, v * 2) end})\n"
                                   "local co = coroutine.wrap(function() set() coroutine.yield(answer) return 'end' end)\n"
                                   "return co(), co()",
                                   machine, nullptr));
    machine->RegisterFunction("set", ScriptSignature({}), [](lua_State * state, const ScriptArguments &) {
        lua_pushnumber(state, 21);
        LuaMachine::SetGlobal(state, "answer");
        return 0;
    });
    std::string error;
    ASSERT_TRUE(machine->Execute(2, &error)) << error;
    EXPECT_EQ(lua_tointeger(*machine, -2), 42);
    EXPECT_STREQ(lua_tostring(*machine, -1), "end");
}

// The frame bound counts what the scripts and the host functions they call take of each
// frame, but not the frames that the game shows while a function waits: a level may take long
// now and then, but frames past the bound that add up to the allowance, or one frame longer
// than the allowance alone, stop the call that runs, named, and the next frames run again. The
// clocks are the test's: the stop comes in the call that passes, however loaded the machine.
TEST(ScriptBudgetTest, ScriptsThatKeepHoldingTheFramesAreStopped)
{
    struct Case {
        const char * name;
        // The host function's seconds in each frame, then whether it waits for a frame.
        std::vector<double> frames;
        bool waits;
        bool stopped;
    };
    const double slow = 0.02;
    const Case cases[] = {
        {"slow frames", std::vector<double>(12, slow), false, true},
        {"slow frames now and then", {slow, 0.0, 0.0, slow, 0.0, slow}, false, true},
        {"one frame longer than the allowance", {0.1, 0.0, 0.0, 0.0}, false, true},
        {"one slow frame within the allowance", {0.04, 0.0, 0.0, 0.0}, false, false},
        {"quick frames", std::vector<double>(20, 0.001), false, false},
        {"frames the game shows while a function waits", std::vector<double>(10, slow), true, false},
    };
    for (const Case & c : cases) {
        FakeLevel level;
        level.budget->SetFrameLimit(0.005, 0.05);
        std::string error;
        const RefCounterPtr<LuaMachine> machine =
            level.Make(std::string("function frame(seconds) ") + (c.waits ? "wait" : "work") + "(seconds) end", "busy", error);
        ASSERT_TRUE(machine) << error;
        // The game's frames while the function waits take the seconds, which are no script's.
        machine->RegisterFunction("wait", ScriptSignature({ScriptParameters::Number(0, 60)}),
                                  [&level](lua_State * state, const ScriptArguments & arguments) {
            LuaMachine::BeginWait(state);
            level.clock.Pass(arguments.CheckNumber(1));
            level.budget->NewTurn();
            return 0;
        });
        std::size_t failed = c.frames.size();
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
            lua_getglobal(*machine, "frame");
            lua_pushnumber(*machine, c.frames[frame]);
            if (!machine->Call(1, 0, &error) && failed == c.frames.size()) {
                failed = frame;
                EXPECT_EQ(error, "busy:1: the script took more than 0.005 seconds of the frames for more than 0.05 "
                                 "seconds, which holds the game below a playable frame rate")
                    << c.name;
                EXPECT_TRUE(machine->WasStoppedByLimit()) << c.name;
            }
            level.EndFrame();
        }
        EXPECT_EQ(failed < c.frames.size(), c.stopped) << c.name << ": " << error;
        // Stopped once, the scripts run again.
        lua_getglobal(*machine, "frame");
        lua_pushnumber(*machine, 0.0);
        EXPECT_TRUE(machine->Call(1, 0, &error)) << c.name << ": " << error;
    }
}

// A state made again under the name of a spender that the frame bound stopped, within the
// bound's window, runs nothing of the game's: made on the budget its compile ends with the
// bound's error, and a global that the game sets on it (as it registers its functions before
// the script runs) fails as an Exception, the error that the game's own code takes for a
// failed script, not as the error that only a function offered to scripts may throw. After
// the window the name runs again.
TEST(ScriptBudgetTest, AStateMadeAgainUnderAStoppedNameRunsNothing)
{
    const std::string stopped = "level: the script took more than 0.1 seconds of the frames for more than 2 seconds, "
                                "which holds the game below a playable frame rate";
    FakeLevel level;
    std::string error;
    EXPECT_FALSE(level.Make("work(3)", "level", error));
    EXPECT_EQ(error, "level:1: the script took more than 0.1 seconds of the frames for more than 2 seconds, which "
                     "holds the game below a playable frame rate");
    level.EndFrame();

    RefCounterPtr<LuaMachine> compiled;
    EXPECT_FALSE(LuaMachine::Create("compiled = true", compiled, &error, "level", level.budget.Get()));
    EXPECT_EQ(error, stopped);
    EXPECT_FALSE(compiled);

    RefCounterPtr<LuaMachine> joined;
    ASSERT_TRUE(LuaMachine::Create("ran = true", joined, &error, "level"));
    joined->SetBudget(*level.budget);
    lua_pushboolean(*joined, 1);
    try {
        LuaMachine::SetGlobal(*joined, "flag");
        ADD_FAILURE() << "the global was set on a stopped state";
    } catch (const Exception & e) {
        EXPECT_EQ(e.GetErrorMessage(), stopped);
    } catch (const LuaError & e) {
        ADD_FAILURE() << "the stop escaped as a LuaError: " << e.what();
    }
    lua_getglobal(*joined, "flag");
    EXPECT_TRUE(lua_isnil(*joined, -1));
    lua_pop(*joined, 1);

    level.clock.Wait(ScriptBudget::c_SlowWindow + 1.0);
    EXPECT_TRUE(level.Make("work(0.01)", "level", error)) << error;
}

// Clocks for a budget that reads the thread's own processor time, for work that the test
// cannot measure out itself (a compile, making and closing states), while the wall, on which
// the window passes, moves only when the test moves it.
class ThreadClock : public ScriptClockReadings {
public:
    double ThreadSeconds() const override { return ScriptClockReadings::System().ThreadSeconds(); }
    double WallSeconds() const override { return m_Wall; }
    void Wait(double seconds) { m_Wall += seconds; }

private:
    double m_Wall = 1e6;
};

// A level of the game's budget on the ThreadClock, whose states are made, as the game makes the
// saved snippets at a start, one after another while the turn is not spent, the rest in the
// frames after it; a state that fails leaves the saved ones, as one stopped after its frame.
class ThreadLevel {
public:
    ThreadLevel(double frameLimit, double allowance) : budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame))
    {
        budget->SetClockReadings(clock);
        budget->SetTimeLimit(1e9);
        budget->SetInstructionLimit(1LL << 60);
        budget->SetFrameLimit(frameLimit, allowance);
    }
    // One start of the level with the states of the saved names, their scripts run: the
    // processor seconds of each of its frames; every failure is kept.
    std::vector<double> Start(const std::string & text, std::vector<std::string> & saved)
    {
        budget->NewTurn();
        std::vector<RefCounterPtr<LuaMachine>> live;
        std::vector<std::string> waiting = saved;
        std::vector<double> frames;
        while (!waiting.empty() && frames.size() < 1000) {
            const double before = ScriptClock::ThreadSeconds();
            while (!waiting.empty() && !budget->IsSpent()) {
                const std::string name = waiting.front();
                waiting.erase(waiting.begin());
                RefCounterPtr<LuaMachine> machine;
                std::string error;
                const bool made = LuaMachine::Create(text, machine, &error, name, budget.Get());
                // As in the game: a making and compile that spent the turn by stopping others
                // leave the script's first lines for the next frame.
                if (made && budget->IsSpent() && !budget->IsStoppedForItsShare(machine.Get())) {
                    waiting.push_back(name);
                } else if (made && machine->Execute(0, &error)) {
                    live.push_back(machine);
                } else {
                    failures.push_back(error);
                    Leave(saved, name);
                }
            }
            frames.push_back(ScriptClock::ThreadSeconds() - before);
            clock.Wait(1.0 / 60);
            budget->NewTurn();
            for (const RefCounterPtr<LuaMachine> & machine : live) {
                if (budget->IsStoppedForItsShare(machine.Get())) {
                    Leave(saved, machine->GetName());
                }
            }
        }
        return frames;
    }

    ThreadClock clock;
    RefCounterPtr<ScriptBudget> budget;
    std::vector<std::string> failures;

private:
    static void Leave(std::vector<std::string> & saved, const std::string & name)
    {
        const auto found = std::find(saved.begin(), saved.end(), name);
        if (found != saved.end()) {
            saved.erase(found);
        }
    }
};

// The processor seconds of the frames that passed the frame limit.
double Held(const std::vector<double> & frames, double frameLimit)
{
    double held = 0.0;
    for (const double frame : frames) {
        held += frame > frameLimit ? frame : 0.0;
    }
    return held;
}

// A level whose own script, or whose saved snippets, Lua's compiler works on long: the compiles
// are the level's time, so the frame bound ends them once they have held the game for the
// allowance, at every start of the level; within the window after the stop the name compiles
// nothing, after it the bound stops it again. The limits are measured against one snippet's
// compile as the game's are against snippets of about 1.5 seconds each.
TEST(ScriptBudgetTest, ScriptsThatCompileSlowlyHoldEveryStartOnlyForTheAllowance)
{
    const std::string snippet = test::SlowCompileText(200000);
    const double before = ScriptClock::ThreadSeconds();
    ASSERT_TRUE(LuaMachine::CheckSyntax(snippet, nullptr));
    const double compile = ScriptClock::ThreadSeconds() - before;
    const double allowance = compile / 0.75;
    const double frameLimit = allowance / 20;
    RecordProperty("snippet_compile_seconds", std::to_string(compile));
    struct Case {
        const char * name;
        std::string text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"the level's own script", test::SlowCompileText(900000), {"level"}},
        {"five saved snippets", snippet, {"snippet a", "snippet b", "snippet c", "snippet d", "snippet e"}},
    };
    for (const Case & c : cases) {
        ThreadLevel level(frameLimit, allowance);
        std::vector<std::string> saved = c.names;
        // Starts four seconds apart: the second and third within the window after a stop.
        for (int start = 0; start < 4; ++start) {
            std::vector<std::string> names = c.names;
            const double held = Held(level.Start(c.text, names), frameLimit);
            // The allowance, and what the stop's wait and the frames after it add on a machine
            // loaded far past its processors; uncharged, the five would hold 3.75 times it.
            EXPECT_LT(held, 2.5 * allowance) << c.name << ", start " << start << " (allowance " << allowance << " s)";
            level.clock.Wait(4.0);
            saved = names;
        }
        EXPECT_TRUE(saved.empty()) << c.name << ": a script was never stopped";
        ASSERT_FALSE(level.failures.empty()) << c.name;
        for (const std::string & failure : level.failures) {
            EXPECT_THAT(failure, ::testing::HasSubstr("seconds of the frames for more than")) << c.name;
        }
    }
}

// Snippets that fail in their first line as the level starts, a thousand of them: making and
// closing their states is their time, so the frames that load them hold the game only for the
// allowance, though each spends next to nothing in its script; every one is tried. The limits
// are measured against the lives of as many.
TEST(ScriptBudgetTest, StatesMadeAndClosedOneAfterAnotherHoldTheGameOnlyForTheAllowance)
{
    // The state's life is its making, a compile and its closing: its script fails at once.
    const std::string text = "error('fails as it starts')";
    std::vector<std::string> names;
    for (int index = 0; index < 1000; ++index) {
        names.push_back("snippet" + std::to_string(index));
    }
    // All made on a budget without bounds, after as many to warm up.
    ThreadLevel measured(1e9, 1e9);
    std::vector<std::string> warming = names;
    measured.Start(text, warming);
    std::vector<std::string> unbounded = names;
    const double before = ScriptClock::ThreadSeconds();
    measured.Start(text, unbounded);
    const double all = ScriptClock::ThreadSeconds() - before;
    ASSERT_EQ(measured.failures.size(), 2 * names.size());
    EXPECT_THAT(measured.failures.front(), ::testing::HasSubstr("fails as it starts"));
    RecordProperty("lives_seconds", std::to_string(all));

    const double allowance = all / 5;
    const double frameLimit = allowance / 2;
    ThreadLevel level(frameLimit, allowance);
    std::vector<std::string> saved = names;
    const std::vector<double> frames = level.Start(text, saved);
    EXPECT_EQ(level.failures.size(), names.size());
    EXPECT_TRUE(saved.empty());
    EXPECT_GT(frames.size(), 1U) << "no frame went by while they loaded";
    // A second or so of frames, all within one window: the allowance, and what the frames after
    // it add where a life takes longer than the room left; uncharged, every life of the
    // thousand would be held in the first frame.
    EXPECT_LT(Held(frames, frameLimit), 2.5 * allowance) << "all their lives " << all << " s";
}

// A snippet's hook that holds every frame while the level script only waits: the frame bound
// counts each state's time on its own, so it stops the hook, named, and the level script's
// wait goes on to its end; the hook's next calls run again once it was stopped.
TEST(ScriptBudgetTest, TheStateThatHoldsTheFramesIsStoppedNotTheOneThatWaits)
{
    const RefCounterPtr<ScriptBudget> budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame));
    budget->SetFrameLimit(0.005, 0.05);
    const RefCounterPtr<LuaMachine> snippet = Machine("function OnFrame() burn(0.02) end", "snippet", *budget);
    const RefCounterPtr<LuaMachine> level = Machine("wait(20) done = true", "level", *budget);
    snippet->RegisterFunction("burn", ScriptSignature({ScriptParameters::Number(0, 60)}),
                              [](lua_State *, const ScriptArguments & arguments) {
        Busy(arguments.CheckNumber(1));
        return 0;
    });
    int stopped = 0;
    std::string stoppedError;
    level->RegisterFunction("wait", ScriptSignature({ScriptParameters::Number(0, 1000)}),
                            [&](lua_State * state, const ScriptArguments & arguments) {
        for (int frame = 0; frame < static_cast<int>(arguments.CheckNumber(1)); ++frame) {
            LuaMachine::BeginWait(state);
            // The game's frame, whose event calls the snippet's hook.
            lua_getglobal(*snippet, "OnFrame");
            std::string error;
            if (!snippet->Call(0, 0, &error) && snippet->WasStoppedByLimit()) {
                ++stopped;
                stoppedError = error;
            }
            LuaMachine::StartNewTurn(state);
        }
        return 0;
    });
    std::string error;
    ASSERT_TRUE(snippet->Execute(0, &error)) << error;
    EXPECT_TRUE(level->Execute(0, &error)) << error;
    lua_getglobal(*level, "done");
    EXPECT_TRUE(lua_toboolean(*level, -1));
    EXPECT_GE(stopped, 1);
    EXPECT_THAT(stoppedError, ::testing::StartsWith("snippet"));
    EXPECT_THAT(stoppedError, ::testing::HasSubstr("the script took more than 0.005 seconds of the frames"));
}

// What a script's call makes remembers the state whose code ran the call; what the game makes
// while a script waits, or while none runs, is nobody's.
TEST(ScriptBudgetTest, WhatACallMakesIsOnTheAccountOfTheStateThatRuns)
{
    const RefCounterPtr<ScriptBudget> budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame));
    const RefCounterPtr<LuaMachine> hook = Machine("function OnFrame() make() end", "hook", *budget);
    const RefCounterPtr<LuaMachine> level = Machine("make() wait()", "level", *budget);
    std::vector<ScriptWorkAccount> made;
    const auto make = [&made](lua_State *, const ScriptArguments &) {
        made.push_back(ScriptWorkAccount::Current());
        return 0;
    };
    hook->RegisterFunction("make", ScriptSignature({}), make);
    level->RegisterFunction("make", ScriptSignature({}), make);
    level->RegisterFunction("wait", ScriptSignature({}), [&](lua_State * state, const ScriptArguments &) {
        LuaMachine::BeginWait(state);
        made.push_back(ScriptWorkAccount::Current());
        lua_getglobal(*hook, "OnFrame");
        std::string error;
        EXPECT_TRUE(hook->Call(0, 0, &error)) << error;
        made.push_back(ScriptWorkAccount::Current());
        return 0;
    });
    std::string error;
    ASSERT_TRUE(hook->Execute(0, &error)) << error;
    ASSERT_TRUE(level->Execute(0, &error)) << error;
    ASSERT_EQ(made.size(), 4U);
    EXPECT_EQ(made[0], ScriptWorkAccount(*budget, level.Get()));
    EXPECT_TRUE(made[1].IsEmpty()) << "the game's frames while the level waits";
    EXPECT_EQ(made[2], ScriptWorkAccount(*budget, hook.Get()));
    EXPECT_TRUE(made[3].IsEmpty()) << "after the hook's call, the level still waits";
    EXPECT_TRUE(ScriptWorkAccount::Current().IsEmpty());
}

// The engine's work in later frames on what a state's calls made counts for that state's
// frame bound as its own time does: past it, the state's next call ends with the frame bound's
// error, the charge refuses its account so that the engine ends what the state made, and
// another state, or the engine's own work, is not held to it.
TEST(ScriptBudgetTest, EngineWorkOnWhatAStateMadeStopsThatState)
{
    struct Case {
        const char * name;
        double secondsPerFrame;
        // Whether the work is charged to the maker, else it is the engine's own.
        bool charged;
        bool stopped;
    };
    const Case cases[] = {
        {"slow work on what the maker made", 0.02, true, true},
        {"quick work on what the maker made", 0.0005, true, false},
        {"slow work of the engine's own", 0.02, false, false},
    };
    for (const Case & c : cases) {
        const RefCounterPtr<ScriptBudget> budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame));
        budget->SetFrameLimit(0.005, 0.05);
        const RefCounterPtr<LuaMachine> maker = Machine("function frame() make() end", "maker", *budget);
        const RefCounterPtr<LuaMachine> other = Machine("function frame() end", "other", *budget);
        ScriptWorkAccount made;
        maker->RegisterFunction("make", ScriptSignature({}), [&made](lua_State *, const ScriptArguments &) {
            made = ScriptWorkAccount::Current();
            return 0;
        });
        std::string error;
        ASSERT_TRUE(maker->Execute(0, &error)) << error;
        ASSERT_TRUE(other->Execute(0, &error)) << error;
        ASSERT_TRUE(CallGlobal(*maker, "frame", error)) << error;
        ASSERT_FALSE(made.IsEmpty());
        bool refused = false;
        for (int frame = 0; frame < 12; ++frame) {
            ScriptWorkCharge charge;
            refused = !charge.Switch(c.charged ? made : ScriptWorkAccount()) || refused;
            Busy(c.secondsPerFrame);
            // The engine's work on its own things after them is not charged.
            charge.Switch(ScriptWorkAccount());
            Busy(c.secondsPerFrame);
            charge.Switch(ScriptWorkAccount());
            budget->NewTurn();
        }
        EXPECT_EQ(refused, c.stopped) << c.name;
        EXPECT_EQ(made.IsStopped(), c.stopped) << c.name;
        EXPECT_EQ(!CallGlobal(*maker, "frame", error), c.stopped) << c.name << ": " << error;
        if (c.stopped) {
            // Refused before it begins: the error has no position.
            EXPECT_THAT(error, ::testing::StartsWith("maker: the script took more than 0.005 seconds of the frames"));
            EXPECT_TRUE(maker->WasStoppedByLimit()) << c.name;
        }
        EXPECT_TRUE(CallGlobal(*other, "frame", error)) << c.name << ": " << error;
        // Once its call was stopped, the state starts anew and what it makes is charged again.
        EXPECT_FALSE(made.IsStopped()) << c.name;
    }
}

// Takes seconds of the level's processor clock when it is destroyed: held by a function offered
// to a script, it goes when its state closes.
class CostOnRelease {
public:
    CostOnRelease(test::FakeScriptClock & clock, double seconds) : m_Clock(clock), m_Seconds(seconds) {}
    ~CostOnRelease() { m_Clock.Pass(m_Seconds); }
    CostOnRelease(const CostOnRelease &) = delete;
    CostOnRelease & operator=(const CostOnRelease &) = delete;

private:
    test::FakeScriptClock & m_Clock;
    double m_Seconds;
};

// Closing a state is the engine's work on it outside its calls: it is the state's own time for
// the turn's time limit, not only for the frame bound. A close past the limit spends the turn,
// so that another state's call waits for the next one; the frames' bound is out of reach here,
// and the scripts themselves spend nothing.
TEST(ScriptBudgetTest, ClosingAStateSpendsTheTurn)
{
    FakeLevel level;
    level.budget->SetTimeLimit(1.0);
    level.budget->SetFrameLimit(1e9, 1e9);
    std::string error;
    const RefCounterPtr<LuaMachine> calm = level.Make("function hook() end", "calm", error);
    ASSERT_TRUE(calm) << error;
    {
        const RefCounterPtr<LuaMachine> closed = level.Make("", "closed", error);
        ASSERT_TRUE(closed) << error;
        const auto cost = std::make_shared<CostOnRelease>(level.clock, 2.0);
        closed->RegisterFunction("held", ScriptSignature({}), [cost](lua_State *, const ScriptArguments &) { return 0; });
        ASSERT_TRUE(CallGlobal(*calm, "hook", error)) << error;
    }
    EXPECT_FALSE(CallGlobal(*calm, "hook", error)) << "the close was not the turn's time";
    EXPECT_EQ(error, "calm: not called: the scripts spent their budget before the game went on");
    EXPECT_FALSE(calm->WasStoppedByLimit());
    level.EndFrame();
    EXPECT_TRUE(CallGlobal(*calm, "hook", error)) << error;
}

// Collecting what a call that was refused memory left is the engine's work on the state outside
// its calls, as closing it is. The refusal here is decided where the script looks at its limits:
// growth granted past the limit is collected there and found still live, so no collection is
// left due when the call unwinds, and the call's own locals (its megabytes and a function it
// held) become garbage only then. Their collection is the state's time for the turn's limit:
// another state's call waits for the next turn.
TEST(ScriptBudgetTest, CollectingWhatARefusedCallLeftSpendsTheTurn)
{
    FakeLevel level;
    level.budget->SetTimeLimit(1.0);
    level.budget->SetFrameLimit(1e9, 1e9);
    level.budget->SetMemoryLimit(2LL << 20);
    std::string error;
    const RefCounterPtr<LuaMachine> calm = level.Make("function hook() end", "calm", error);
    ASSERT_TRUE(calm) << error;
    const RefCounterPtr<LuaMachine> grower =
        level.Make("function grow()\n"
                   "  local held, kept = held, {}\n"
                   "  _G.held = nil\n"
                   "  for i = 1, 1e7 do kept[i] = string.rep('x', 100) .. i end\n"
                   "end",
                   "grower", error);
    ASSERT_TRUE(grower) << error;
    {
        const auto cost = std::make_shared<CostOnRelease>(level.clock, 2.0);
        grower->RegisterFunction("held", ScriptSignature({}), [cost](lua_State *, const ScriptArguments &) { return 0; });
    }
    EXPECT_FALSE(CallGlobal(*grower, "grow", error));
    EXPECT_THAT(error, ::testing::HasSubstr("not enough memory"));
    EXPECT_FALSE(CallGlobal(*calm, "hook", error)) << "the collection after the refusal was not the turn's time";
    EXPECT_EQ(error, "calm: not called: the scripts spent their budget before the game went on");
    level.EndFrame();
    EXPECT_TRUE(CallGlobal(*calm, "hook", error)) << error;
}

// The time limit counts the thread's processor time, which the budget reads only once it may
// have passed: a host function that sleeps past the limit on the wall clock stops nothing, and
// a script that then loops still ends at the limit.
TEST(ScriptBudgetTest, TheTimeLimitCountsProcessorTimeNotSleep)
{
    for (const bool loops : {false, true}) {
        RefCounterPtr<LuaMachine> machine;
        ASSERT_TRUE(LuaMachine::Create(std::string("for i = 1, 3 do sleep() end ") + (loops ? "while true do end" : ""),
                                       machine, nullptr, "sleepy"));
        machine->SetInstructionLimit(1LL << 60);
        machine->SetTimeLimit(0.1);
        machine->RegisterFunction("sleep", ScriptSignature({}), [](lua_State *, const ScriptArguments &) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            return 0;
        });
        std::string error;
        EXPECT_EQ(machine->Execute(0, &error), !loops) << error;
        if (loops) {
            EXPECT_EQ(error, "sleepy:1: the script ran 0.1 seconds without letting the game go on");
        }
    }
}

} // namespace
} // namespace zyn
