#include "engine/runtime/ScriptBudget.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/ScriptWorkCharge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace zyn {
namespace {

RefCounterPtr<LuaMachine> Machine(const std::string & script, const std::string & name, ScriptBudget & budget)
{
    RefCounterPtr<LuaMachine> machine;
    EXPECT_TRUE(LuaMachine::Create(script, machine, nullptr, name)) << script;
    machine->SetBudget(budget);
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
// more than the allowance of their calls, the states with the largest shares are stopped (and
// called no more, as the game takes a stopped snippet out), and the frames come back within
// the limit.
TEST(ScriptBudgetTest, ManySmallSpendersCannotAddUpToHeldFrames)
{
    const double each = 0.002;
    const double frameLimit = 0.003;
    const double allowance = 0.03;
    const RefCounterPtr<ScriptBudget> budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame));
    budget->SetFrameLimit(frameLimit, allowance);
    std::vector<RefCounterPtr<LuaMachine>> states;
    for (int index = 0; index < 40; ++index) {
        states.push_back(Machine("function frame() work() end", "state" + std::to_string(index), *budget));
        states.back()->RegisterFunction("work", ScriptSignature({}), [each](lua_State *, const ScriptArguments &) {
            Busy(each);
            return 0;
        });
        std::string error;
        ASSERT_TRUE(states.back()->Execute(0, &error)) << error;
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
        budget->NewTurn();
    }
    // The allowance and the state that runs when the sum passes it.
    EXPECT_LE(mostInAFrame, static_cast<int>((allowance + frameLimit) / each) + 2);
    EXPECT_LT(states.size(), 40U) << "no state was stopped";
    EXPECT_FALSE(states.empty()) << "the frames within the limit stop nobody";
    // The last frames stay within the frame limit.
    EXPECT_LE(ran.back(), static_cast<int>(frameLimit / each) + 1);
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
// than the allowance alone, stop the call that runs, named, and the next frames run again.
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
        // Ends at the frame that passes the allowance: frames after it would start the next
        // window with less room than a loaded machine's noise in the quick frames.
        {"slow frames now and then", {slow, 0.0, 0.0, slow, 0.0, slow}, false, true},
        {"one frame longer than the allowance", {0.1, 0.0, 0.0, 0.0}, false, true},
        {"one slow frame within the allowance", {0.04, 0.0, 0.0, 0.0}, false, false},
        {"quick frames", std::vector<double>(20, 0.001), false, false},
        {"frames the game shows while a function waits", std::vector<double>(10, slow), true, false},
    };
    for (const Case & c : cases) {
        const RefCounterPtr<ScriptBudget> budget(new ScriptBudget(ScriptBudget::e_Turns::ByGame));
        budget->SetFrameLimit(0.005, 0.05);
        const RefCounterPtr<LuaMachine> machine = Machine("function frame(seconds) work(seconds) end", "busy", *budget);
        machine->RegisterFunction("work", ScriptSignature({ScriptParameters::Number(0, 60)}),
                                  [&budget, &c](lua_State * state, const ScriptArguments &) {
            if (c.waits) {
                LuaMachine::BeginWait(state);
            }
            Busy(lua_tonumber(state, 1));
            if (c.waits) {
                budget->NewTurn();
            }
            return 0;
        });
        std::string error;
        ASSERT_TRUE(machine->Execute(0, &error)) << error;
        std::size_t failed = c.frames.size();
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
            lua_getglobal(*machine, "frame");
            lua_pushnumber(*machine, c.frames[frame]);
            if (!machine->Call(1, 0, &error) && failed == c.frames.size()) {
                failed = frame;
                EXPECT_THAT(error, ::testing::HasSubstr("busy:1: the script took more than 0.005 seconds of the frames for "
                                                        "more than 0.05 seconds, which holds the game below a playable "
                                                        "frame rate"))
                    << c.name;
                EXPECT_TRUE(machine->WasStoppedByLimit()) << c.name;
            }
            budget->NewTurn();
        }
        EXPECT_EQ(failed < c.frames.size(), c.stopped) << c.name << ": " << error;
        // Stopped once, the scripts run again.
        lua_getglobal(*machine, "frame");
        lua_pushnumber(*machine, 0.0);
        EXPECT_TRUE(machine->Call(1, 0, &error)) << c.name << ": " << error;
    }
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
