// How a script is stopped: a passed limit or the end of the game reaches every thread of the
// state at its next instruction, whatever coroutine, protected call, metamethod, comparator or
// callback catches it; and the C stack that nested states and calls run on is bounded by what
// it can hold.
#include "engine/runtime/LuaError.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/LuaStackBound.h"
#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/ScriptClock.h"

#include "support/HangGuard.h"
#include "support/SlowCompileText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace zyn {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The quit probe of the tests: the program is asked to end once the moment has come, or once
// the condition holds (asked on the scripts' own thread, where the end is looked for).
std::atomic<SteadyClock::rep> s_QuitAt{SteadyClock::time_point::max().time_since_epoch().count()};
std::function<bool()> s_QuitWhen;

bool IsQuitDue()
{
    return SteadyClock::now().time_since_epoch().count() >= s_QuitAt.load() || (s_QuitWhen && s_QuitWhen());
}

// While it lives, the program counts as asked to end from the given seconds on (never by
// default): a backstop that ends a script that no limit could stop.
class QuitProbe {
public:
    QuitProbe() : m_Saved(PlatformServices::Get())
    {
        PlatformServices::Entries entries = m_Saved;
        entries.isQuitRequested = &IsQuitDue;
        PlatformServices::Register(entries);
    }
    ~QuitProbe()
    {
        Withdraw();
        PlatformServices::Register(m_Saved);
    }
    QuitProbe(const QuitProbe &) = delete;
    QuitProbe & operator=(const QuitProbe &) = delete;
    void QuitIn(double seconds)
    {
        const auto at = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                  std::chrono::duration<double>(seconds));
        s_QuitAt = at.time_since_epoch().count();
    }
    void QuitWhen(std::function<bool()> condition) { s_QuitWhen = std::move(condition); }
    // The end asked for is over (the player stayed): the next case's machine is made and
    // compiled without it, however long a loaded machine takes to get there.
    void Withdraw()
    {
        s_QuitAt = SteadyClock::time_point::max().time_since_epoch().count();
        s_QuitWhen = nullptr;
    }

private:
    PlatformServices::Entries m_Saved;
};

RefCounterPtr<LuaMachine> Machine(const std::string & script, const std::string & name)
{
    RefCounterPtr<LuaMachine> machine;
    std::string error;
    EXPECT_TRUE(LuaMachine::Create(script, machine, &error, name)) << error;
    return machine;
}

// The processor seconds of the longest of a few runs of one instruction: '<' on the two
// strings that the text makes as z and y.
double WorstInstruction(const std::string & operands)
{
    RefCounterPtr<LuaMachine> machine = Machine(operands + "local t = {} for i = 1, 3 do\n"
                                                           "  local before = clock() local x = z < y\n"
                                                           "  t[i] = clock() - before end\n"
                                                           "return math.max(unpack(t))",
                                                "worst");
    machine->SetMemoryLimit(256 << 20);
    machine->SetTimeLimit(3600.0);
    machine->RegisterFunction("clock", ScriptSignature({}), [](lua_State * state, const ScriptArguments &) {
        lua_pushnumber(state, ScriptClock::ThreadSeconds());
        return 1;
    });
    std::string error;
    EXPECT_TRUE(machine->Execute(1, &error)) << error;
    const double worst = lua_tonumber(*machine, -1);
    lua_pop(*machine, 1);
    return worst;
}

// Two strings of zero bytes: Lua compares them piece by piece up to each zero byte, so one
// '<' on them takes long (about 25 milliseconds for 4 MB), and nothing of it is a count of
// instructions.
const std::string c_ZeroStrings = "local z = string.rep('\\0', 2 ^ 22) local y = z:sub(1, -2) .. '\\1'\n";
const std::string c_Compare = "local x = z < y";
// A fresh coroutine that compares for ever, resumed and its error taken as a value.
const std::string c_Burner =
    "local function burn() coroutine.resume(coroutine.create(function() while true do " + c_Compare + " end end)) end\n";

struct StopCase {
    const char * name;
    std::string script;
};

// Every way by which a coroutine, or a call that catches errors, could take the stop and hand
// control back to script code that goes on: each nested in the others.
std::vector<StopCase> CatchingScripts()
{
    return {
        {"main, a coroutine, fresh coroutines",
         "local outer = coroutine.create(function() while true do burn() end end)\n"
         "while true do coroutine.resume(outer) end"},
        {"wrap inside pcall inside a coroutine",
         "local outer = coroutine.wrap(function() while true do\n"
         "  pcall(coroutine.wrap(function() while true do " + c_Compare + " end end)) coroutine.yield() end end)\n"
         "while true do pcall(outer) end"},
        {"pcall inside a coroutine that yields",
         "local co = coroutine.wrap(function() while true do pcall(function() " + c_Compare +
             " end) coroutine.yield() end end)\n"
             "while true do co() end"},
        {"xpcall whose handler resumes", "while true do xpcall(function() " + c_Compare +
                                             " end, function(m) burn() return m end) end"},
        {"metamethods of coroutines",
         "local t = setmetatable({}, {__index = function(t, k) burn() return k end,\n"
         "  __lt = function(a, b) burn() return true end, __concat = function(a, b) burn() return 'c' end})\n"
         "while true do local v = t.x local w = t < t local u = t .. t end"},
        {"comparator of coroutines",
         "local list = {} for i = 1, 50 do list[i] = i end\n"
         "while true do table.sort(list, function(a, b) burn() return a < b end) end"},
        {"gsub callback of coroutines", "while true do string.gsub('abc', '.', function(c) burn() return c end) end"},
        {"print of a __tostring that resumes",
         "local t = setmetatable({}, {__tostring = function() burn() return 't' end})\nwhile true do print(t) end"},
        {"coroutines inside coroutines inside a comparator",
         "while true do table.sort({3, 1, 2}, function(a, b)\n"
         "  coroutine.wrap(function() pcall(coroutine.wrap(function() burn() end)) end)() return a < b end) end"},
        {"host calls in between", "while true do pcall(idle) burn() end"},
    };
}

// The machine of a catching script, with only its time limit within reach.
RefCounterPtr<LuaMachine> CatchingMachine(const StopCase & c, const std::string & name, double timeLimit)
{
    RefCounterPtr<LuaMachine> machine = Machine(c_ZeroStrings + c_Burner + c.script, name);
    machine->SetInstructionLimit(1LL << 60);
    machine->SetMemoryLimit(256 << 20);
    machine->SetTimeLimit(timeLimit);
    machine->RegisterFunction("idle", ScriptSignature({}), [](lua_State *, const ScriptArguments &) { return 0; });
    return machine;
}

// A 0.2 s limit stops each of them within the limit, one instruction (measured here on the
// same operands) and the watchdog's wake: the stop is raised again in every resumer and
// protected call that it passes.
// The guard of the backstop (the end of the game, asked for) only bounds a stop that was held.
TEST(LuaMachineStopTest, NoCoroutineOrProtectedCallHoldsAPassedLimit)
{
    const double worst = WorstInstruction(c_ZeroStrings);
    RecordProperty("worst_instruction_seconds", std::to_string(worst));
    QuitProbe probe;
    for (const StopCase & c : CatchingScripts()) {
        RefCounterPtr<LuaMachine> machine = CatchingMachine(c, "stopped", 0.2);
        probe.QuitIn(test::HangGuardSeconds(20.0));
        const double before = ScriptClock::ThreadSeconds();
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error)) << c.name;
        const double spent = ScriptClock::ThreadSeconds() - before;
        EXPECT_THAT(error, ::testing::HasSubstr("the script ran 0.2 seconds without letting the game go on"))
            << c.name;
        // The clock's watchdog wakes within milliseconds of the deadline on a quiet machine, and
        // within some scheduler slices on one loaded at twice its processors (measured there
        // under the sanitizers: 0.12 s); the rest is the one instruction that runs then, and the
        // unwinding. A stop that a thread held would take seconds.
        EXPECT_LT(spent, 0.2 + 2 * worst + 0.3) << c.name << " (one instruction " << worst << " s)";
        RecordProperty(c.name, std::to_string(spent));
    }
}

// A coroutine stopped by a limit or by the end of the game does not hand control back to its
// resumer, however deep, nor to a protected call around it: the loop after the resume never
// runs one step (without the stop raised again there, it runs until its next count of the
// instructions or look of the clock).
TEST(LuaMachineStopTest, AStoppedCoroutineHandsNoControlBackToItsResumer)
{
    QuitProbe probe;
    const char * const resumers[] = {
        "coroutine.resume(co)",
        "coroutine.resume(coroutine.create(function() coroutine.resume(co) end))",
        "pcall(coroutine.wrap(function() coroutine.resume(co) end))",
        "coroutine.resume(coroutine.create(function() pcall(coroutine.resume, co) end))",
    };
    const struct {
        const char * name;
        double timeLimit;
        long long instructionLimit;
        double quitIn;
        const char * error;
    } stops[] = {
        {"time", 0.05, 1LL << 60, 3600.0, "the script ran 0.05 seconds"},
        {"instructions", 3600.0, 100000, 3600.0, "the script ran 100000 instructions"},
        {"end of the game", 3600.0, 1LL << 60, 0.05, "the game is ending"},
    };
    for (const auto & stop : stops) {
        for (const char * resumer : resumers) {
            RefCounterPtr<LuaMachine> machine = Machine(
                std::string("n = 0 co = coroutine.create(function() while true do end end)\n") + resumer +
                    "\nwhile true do n = n + 1 end",
                "resumed");
            machine->SetTimeLimit(stop.timeLimit);
            machine->SetInstructionLimit(stop.instructionLimit);
            probe.QuitIn(stop.quitIn);
            std::string error;
            EXPECT_FALSE(machine->Execute(0, &error)) << stop.name << ": " << resumer;
            EXPECT_THAT(error, ::testing::HasSubstr(stop.error)) << stop.name << ": " << resumer;
            lua_getglobal(*machine, "n");
            EXPECT_EQ(lua_tointeger(*machine, -1), 0) << stop.name << ": " << resumer;
            probe.Withdraw();
        }
    }
}

// The end of the game is looked for whatever limit passed before: a state that a script called
// passes its time limit (a few milliseconds) as the program is asked to end, and the caller,
// whose own time is far from its limit, stops as the call returns, not at the clock's next
// look. The end counts as asked for from the moment the limit has stopped the state, so that a
// look of the clock that comes sooner, on a loaded machine or on a schedule left from an earlier
// run, finds nothing.
TEST(LuaMachineStopTest, TheEndOfTheGameIsSeenAfterALimitPassed)
{
    QuitProbe probe;
    RefCounterPtr<ScriptBudget> budget(new ScriptBudget());
    budget->SetTimeLimit(0.005);
    budget->SetInstructionLimit(1LL << 60);
    RefCounterPtr<LuaMachine> spender = Machine("function spend() while true do end end", "spender");
    RefCounterPtr<LuaMachine> caller = Machine("n = 0 call() while true do n = n + 1 end", "caller");
    spender->SetBudget(*budget);
    caller->SetBudget(*budget);
    std::string error;
    ASSERT_TRUE(spender->Execute(0, &error)) << error;
    std::string spent;
    caller->RegisterFunction("call", ScriptSignature({}), [&spender, &spent](lua_State *, const ScriptArguments &) {
        lua_getglobal(*spender, "spend");
        spender->Call(0, 0, &spent);
        return 0;
    });
    probe.QuitWhen([&budget, &spender] { return budget->IsStoppedForItsShare(spender.Get()); });
    EXPECT_FALSE(caller->Execute(0, &error));
    EXPECT_THAT(spent, ::testing::HasSubstr("spender:1: the script ran 0.005 seconds"));
    EXPECT_THAT(error, ::testing::HasSubstr("caller:1: the script was stopped because the game is ending"));
    lua_getglobal(*caller, "n");
    EXPECT_EQ(lua_tointeger(*caller, -1), 0);
}

// Once the end of the game is asked for, it stops every one of them too, though none passes a
// limit, within the clock's look for it (a tenth of a second) and one instruction; so it does
// after a limit passed in a state that the script called. What the script spends is measured
// on its thread's processor clock, which a loaded machine does not stretch: about a quarter of
// a second until the end is seen, a stop that a thread held would run on for ever.
TEST(LuaMachineStopTest, NoCoroutineOrProtectedCallHoldsTheEndOfTheGame)
{
    QuitProbe probe;
    for (const StopCase & c : CatchingScripts()) {
        RefCounterPtr<LuaMachine> machine = CatchingMachine(c, "ending", 3600.0);
        probe.QuitIn(0.1);
        const double before = ScriptClock::ThreadSeconds();
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error)) << c.name;
        const double spent = ScriptClock::ThreadSeconds() - before;
        EXPECT_THAT(error, ::testing::HasSubstr("the script was stopped because the game is ending")) << c.name;
        EXPECT_LT(spent, test::HangGuardSeconds(2.5)) << c.name;
        RecordProperty(c.name, std::to_string(spent));
        probe.Withdraw();
    }
}

// The clock looks for a closed window or a request to end every tenth of a second while script
// code runs, and only the script's thread can look: a script that never lets the game go on
// ends soon after, far below what a slower look would take (a look every three seconds or
// slower fails it). On a quiet machine the end comes within a tenth of a second of the request;
// on one loaded at twice its processors the look and the instruction that runs then are
// stretched several times over, which the guard leaves room for.
TEST(LuaMachineStopTest, TheClockLooksForTheEndOfTheGameEveryTenthOfASecond)
{
    QuitProbe probe;
    const StopCase cases[] = {
        {"plain loop", "while true do end"},
        {"long instructions in fresh coroutines", c_ZeroStrings + c_Burner + "while true do burn() end"},
    };
    for (const StopCase & c : cases) {
        RefCounterPtr<LuaMachine> machine = Machine(c.script, "polled");
        machine->SetInstructionLimit(1LL << 60);
        machine->SetMemoryLimit(256 << 20);
        machine->SetTimeLimit(3600.0);
        probe.QuitIn(0.3);
        const auto start = SteadyClock::now();
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error)) << c.name;
        const double late = std::chrono::duration<double>(SteadyClock::now() - start).count() - 0.3;
        EXPECT_THAT(error, ::testing::HasSubstr("the game is ending")) << c.name;
        EXPECT_LT(late, test::HangGuardSeconds(2.0)) << c.name;
        RecordProperty(c.name, std::to_string(late));
        probe.Withdraw();
    }
}

// A compile is one C call in which no instruction runs: the clock's interrupt is taken between
// the pieces of text that the compiler reads, so that a text on which it would work for some
// twenty seconds ends at the time limit, or soon after the game is asked to end (the clock
// looks every tenth of a second), compiled by loadstring or as the level's own script. The
// guard is ten times what the stop takes, on the thread's processor clock.
TEST(LuaMachineStopTest, NoCompileHoldsTheGame)
{
    const std::string text = test::SlowCompileText(900000);
    QuitProbe probe;
    const struct {
        const char * name;
        bool level;
        double timeLimit;
        double quitIn;
        const char * error;
    } cases[] = {
        {"loadstring at the time limit", false, 0.2, 3600.0,
         "compiling:2: the script ran 0.2 seconds without letting the game go on"},
        {"loadstring at the end of the game", false, 3600.0, 0.1,
         "compiling:2: the script was stopped because the game is ending"},
        {"the level's script at the end of the game", true, 0.0, 0.1,
         "compiling: the script was stopped because the game is ending"},
    };
    for (const auto & c : cases) {
        RefCounterPtr<LuaMachine> machine;
        if (!c.level) {
            machine = Machine("local before = 1\nlocal f, message = loadstring(text) compiled = true", "compiling");
            machine->SetTimeLimit(c.timeLimit);
            lua_pushlstring(*machine, text.data(), text.size());
            lua_setglobal(*machine, "text");
        }
        probe.QuitIn(c.quitIn);
        const double before = ScriptClock::ThreadSeconds();
        std::string error;
        if (c.level) {
            EXPECT_FALSE(LuaMachine::Create(text, machine, &error, "compiling")) << c.name;
        } else {
            EXPECT_FALSE(machine->Execute(0, &error)) << c.name;
            // The stop is the script's error, not an answer that it could go on from.
            lua_getglobal(*machine, "compiled");
            EXPECT_TRUE(lua_isnil(*machine, -1)) << c.name;
        }
        const double spent = ScriptClock::ThreadSeconds() - before;
        EXPECT_THAT(error, ::testing::HasSubstr(c.error)) << c.name;
        EXPECT_LT(spent, test::HangGuardSeconds(2.0)) << c.name;
        RecordProperty(c.name, std::to_string(spent));
        probe.Withdraw();
    }
}

volatile sig_atomic_t s_Signalled = 0;

void OnTestSignal(int)
{
    s_Signalled = 1;
    s_QuitAt = 0;
    ScriptClock::InterruptFromSignal();
}

// A signal that asks the program to end interrupts the running script from its handler: the
// script stops within an instruction or two, not at the clock's next look.
TEST(LuaMachineStopTest, ASignalInterruptsTheRunningScriptAtOnce)
{
    QuitProbe probe;
    struct sigaction action = {};
    struct sigaction previous = {};
    action.sa_handler = &OnTestSignal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR2, &action, &previous), 0);
    RefCounterPtr<LuaMachine> machine =
        Machine("n = 0 local co = coroutine.wrap(function() signal() while true do n = n + 1 end end) co()", "signalled");
    machine->SetInstructionLimit(1LL << 60);
    machine->SetTimeLimit(3600.0);
    machine->RegisterFunction("signal", ScriptSignature({}), [](lua_State *, const ScriptArguments &) {
        raise(SIGUSR2);
        return 0;
    });
    std::string error;
    EXPECT_FALSE(machine->Execute(0, &error));
    sigaction(SIGUSR2, &previous, nullptr);
    EXPECT_EQ(s_Signalled, 1);
    EXPECT_THAT(error, ::testing::HasSubstr("the game is ending"));
    lua_getglobal(*machine, "n");
    // The clock's look, a tenth of a second later, would let the loop run millions of times.
    EXPECT_LE(lua_tointeger(*machine, -1), 3);
}

// States that call into one another as the game's snippets do (CallSnippetFunction, a hook
// the game calls while a script waits): "enter" of each state calls the host function "next",
// which calls "enter" of the next state, the last one back into the first. However deep each
// state nests on the C stack, and however many states, the stack bound ends the chain with the
// script's error at its line, and every state runs again afterwards.
struct NestingCase {
    const char * name;
    // Defines enter(), which nests and then calls next().
    std::string script;
};

std::vector<NestingCase> NestingScripts()
{
    return {
        {"gsub in gsub", "local function deeper(n) if n == 0 then next() return end\n"
                         "  string.gsub('x', 'x', function() deeper(n - 1) end) end\n"
                         "function enter() deeper(190) end"},
        {"print of tostring", "local depth = 0\n"
                              "local t = setmetatable({}, {__tostring = function(t) depth = depth + 1\n"
                              "  if depth % 90 == 0 then next() else print(t) end return 't' end})\n"
                              "function enter() print(t) end"},
        {"sort comparators", "local function deeper(n) table.sort({2, 1}, function(a, b)\n"
                             "  if n == 0 then next() else deeper(n - 1) end return a < b end) end\n"
                             "function enter() deeper(180) end"},
        {"pcall and xpcall", "local function deeper(n) if n == 0 then next() return end\n"
                             "  local ok, message = pcall(function()\n"
                             "    local inner, m = xpcall(function() deeper(n - 1) end, debug_handler)\n"
                             "    if not inner then error(m, 0) end end)\n"
                             "  if not ok then error(message, 0) end end\n"
                             "function enter() deeper(90) end"},
        {"coroutines in coroutines", "local function deeper(n) if n == 0 then next() return end\n"
                                     "  local ok, message = coroutine.resume(coroutine.create(deeper), n - 1)\n"
                                     "  if not ok then error(message, 0) end end\n"
                                     "function enter() deeper(180) end"},
        {"metamethods", "local t = setmetatable({}, {__index = function(t, k) if k == 0 then next() return 0 end\n"
                        "  return t[k - 1] end})\nfunction enter() local x = t[180] end"},
        {"no nesting within a state", "function enter() next() end"},
    };
}

// The stack each state's nesting takes is measured against the bound: from the C stack left
// at the first call to the least that "next" sees.
TEST(LuaMachineStopTest, NestedStatesEndAtTheStackBoundWithTheScriptsError)
{
    constexpr int c_States = 20;
    for (const NestingCase & c : NestingScripts()) {
        RefCounterPtr<ScriptBudget> budget(new ScriptBudget());
        std::vector<RefCounterPtr<LuaMachine>> machines;
        std::size_t least = LuaStackBound::Left();
        const std::size_t first = least;
        for (int i = 0; i < c_States; ++i) {
            machines.push_back(Machine("debug_handler = function(m) return m end\n" + c.script,
                                       "state" + std::to_string(i)));
            machines.back()->SetBudget(*budget);
        }
        for (int i = 0; i < c_States; ++i) {
            LuaMachine & following = *machines[(i + 1) % c_States];
            machines[i]->RegisterFunction("next", ScriptSignature({}),
                                          [&following, &least](lua_State *, const ScriptArguments &) {
                                              least = std::min(least, LuaStackBound::Left());
                                              lua_getglobal(following, "enter");
                                              std::string error;
                                              if (!following.Call(0, 0, &error)) {
                                                  throw LuaError(error);
                                              }
                                              return 0;
                                          });
        }
        std::string error;
        for (RefCounterPtr<LuaMachine> & machine : machines) {
            ASSERT_TRUE(machine->Execute(0, &error)) << c.name << ": " << error;
        }
        lua_getglobal(*machines[0], "enter");
        EXPECT_FALSE(machines[0]->Call(0, 0, &error)) << c.name;
        const bool bound = error.find(LuaStackBound::c_Message) != std::string::npos;
        EXPECT_TRUE(bound || error.find("nested more than 20 deep") != std::string::npos) << c.name << ": " << error;
        if (bound) {
            EXPECT_THAT(error, ::testing::ContainsRegex("state[0-9]+:[0-9]+: ")) << c.name << ": " << error;
        }
        EXPECT_GE(least, LuaStackBound::c_Reserve) << c.name;
        RecordProperty(c.name, std::to_string((first - least) / 1024) + " KB of stack, " + error.substr(0, 200));
        for (RefCounterPtr<LuaMachine> & machine : machines) {
            luaL_loadstring(*machine, "return 1 + 1");
            EXPECT_TRUE(machine->Call(0, 1, &error)) << c.name << ": " << error;
            lua_pop(*machine, 1);
        }
    }
}

// What the reserve must cover: Lua's own nesting of C calls in one state that passes no check
// of the bound (metamethods that the interpreter calls, tostring's __tostring, foreach), to
// the 200 C levels at which Lua stops it, and a library function's frame that calls back.
TEST(LuaMachineStopTest, TheReserveCoversLuasOwnNestingOfAState)
{
    // Each nests until Lua stops it, looking at the stack left at every level.
    const StopCase cases[] = {
        {"__index", "local t = setmetatable({}, {__index = function(t, k) measure() return t[k + 1] end}) local x = t[1]"},
        {"__lt", "local mt = {} mt.__lt = function(a, b) measure() return setmetatable({}, mt) < b end\n"
                 "local x = setmetatable({}, mt) < setmetatable({}, mt)"},
        {"__concat", "local mt = {} mt.__concat = function(a, b) measure() return setmetatable({}, mt) .. b end\n"
                     "local x = setmetatable({}, mt) .. 'y'"},
        {"tostring", "local mt = {} mt.__tostring = function(a) measure() return tostring(setmetatable({}, mt)) end\n"
                     "local x = tostring(setmetatable({}, mt))"},
        {"foreachi", "local function deeper() measure() table.foreachi({1}, deeper) end deeper()"},
    };
    for (const StopCase & c : cases) {
        RefCounterPtr<LuaMachine> machine = Machine(c.script, "measured");
        std::size_t least = LuaStackBound::Left();
        const std::size_t first = least;
        machine->RegisterFunction("measure", ScriptSignature({}), [&least](lua_State *, const ScriptArguments &) {
            least = std::min(least, LuaStackBound::Left());
            return 0;
        });
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error)) << c.name;
        EXPECT_THAT(error, ::testing::HasSubstr("C stack overflow")) << c.name;
        const std::size_t taken = first - least;
        RecordProperty(c.name, std::to_string(taken / 1024) + " KB");
        EXPECT_LT(taken, LuaStackBound::c_Reserve / 2) << c.name;
    }
}

// The largest frame that a library function keeps on the stack while it calls back into script
// code: gsub's, with its buffer of 8 KB. Each of its levels is checked as it enters, and the
// reserve covers the last one many times over.
TEST(LuaMachineStopTest, TheReserveCoversTheLargestFrameOfALibraryFunction)
{
    RefCounterPtr<LuaMachine> machine =
        Machine("local function deeper(n) measure() if n > 0 then string.gsub('x', 'x', function() deeper(n - 1) end) end end\n"
                "deeper(100)",
                "measured");
    std::vector<std::size_t> left;
    machine->RegisterFunction("measure", ScriptSignature({}), [&left](lua_State *, const ScriptArguments &) {
        left.push_back(LuaStackBound::Left());
        return 0;
    });
    std::string error;
    ASSERT_TRUE(machine->Execute(0, &error)) << error;
    ASSERT_EQ(left.size(), 101u);
    const std::size_t level = (left.front() - left.back()) / 100;
    RecordProperty("gsub_level_bytes", std::to_string(level));
    EXPECT_GT(level, 8192u);
    EXPECT_LT(level, LuaStackBound::c_Reserve / 16);
}

} // namespace
} // namespace zyn
