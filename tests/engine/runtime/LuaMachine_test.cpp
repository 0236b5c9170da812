#include "engine/runtime/Exception.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/LuaSnippet.h"
#include "engine/runtime/PlatformServices.h"

#include "support/FuzzCorpus.h"
#include "support/HangGuard.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <chrono>
#include <cstdio>
#include <future>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zyn {
namespace {

std::string RunCommand(const std::string & command)
{
    FILE * pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    size_t size;
    while ((size = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output.append(buffer, size);
    }
    pclose(pipe);
    return output;
}

// The message of Lua's own compiler for the text in a file named "?", with the location
// written as the engine's chunk name shows it.
std::string LuacMessage(const std::string & script)
{
    const test::TempFolder folder;
    test::WriteFileBytes(folder / "?", script);
    std::string output = RunCommand("cd " + folder.Path() + " && luac5.1 -p '?' 2>&1");
    const std::string prefix = "luac5.1: ?:";
    EXPECT_EQ(output.rfind(prefix, 0), 0u) << output;
    if (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    return "[string \"?\"]:" + output.substr(prefix.size());
}

// Runs the script, which returns one text, in a machine and in the Lua 5.1 interpreter: both
// must answer the same. ours is the machine's answer.
void ExpectAnswerOfLuasOwn(const std::string & script, std::string & ours)
{
    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create(script, machine, nullptr));
    std::string error;
    ASSERT_TRUE(machine->Execute(1, &error)) << error;
    ours = lua_tostring(*machine, -1);

    const test::TempFolder folder;
    test::WriteFileBytes(folder / "cases.lua", script);
    const std::string theirs = RunCommand("cd " + folder.Path() + " && lua5.1 -e 'io.write(dofile(\"cases.lua\"))' 2>&1");
    EXPECT_EQ(ours, theirs);
}

TEST(LuaMachineTest, SyntaxErrorsMatchLuasOwnCompiler)
{
    const char * broken[] = {"x =", "local function f(\n  return 1\nend", "if x then\nprint(1)\n",
                             "x = 'unfinished\n", "a = 1 +* 2", "for i = 1 do end", "return [[\n\nno end"};
    for (const char * script : broken) {
        std::string error;
        EXPECT_FALSE(LuaMachine::CheckSyntax(script, &error)) << script;
        EXPECT_EQ(error, LuacMessage(script)) << script;
    }
    EXPECT_TRUE(LuaMachine::CheckSyntax("", nullptr));
    EXPECT_TRUE(LuaMachine::CheckSyntax("local x = 1\nreturn x", nullptr));
    EXPECT_FALSE(LuaMachine::CheckSyntax("x =", nullptr));
}

TEST(LuaMachineTest, CreateCompilesWithoutRunning)
{
    RefCounterPtr<LuaMachine> machine;
    std::string error;
    EXPECT_FALSE(LuaMachine::Create("x = = 1", machine, &error));
    EXPECT_TRUE(machine.IsNull());
    EXPECT_EQ(error.rfind("[string \"?\"]:1:", 0), 0u) << error;

    ASSERT_TRUE(LuaMachine::Create("answer = 42\nreturn answer + 1, 'two'", machine, nullptr));
    lua_State * state = *machine;
    lua_getglobal(state, "answer");
    EXPECT_TRUE(lua_isnil(state, -1));
    lua_pop(state, 1);

    EXPECT_TRUE(machine->Execute(2, &error));
    EXPECT_EQ(lua_tointeger(state, -2), 43);
    EXPECT_STREQ(lua_tostring(state, -1), "two");
    lua_pop(state, 2);
    EXPECT_FALSE(machine->IsExecuting());
}

TEST(LuaMachineTest, RunTimeErrorsOfAnyValueAreReported)
{
    struct Case {
        const char * script;
        const char * expected;
    };
    const Case cases[] = {
        {"error('boom')", "[string \"?\"]:1: boom"},
        {"error('plain', 0)", "plain"},
        {"error(42, 0)", "42"},
        {"error({})", "[string \"?\"]: error object is a table value"},
        {"error(nil)", "[string \"?\"]: error object is a nil value"},
        {"error()", "[string \"?\"]: error object is a nil value"},
        {"local t = nil\nreturn t.x", "[string \"?\"]:2: attempt to index local 't' (a nil value)"},
    };
    for (const Case & c : cases) {
        RefCounterPtr<LuaMachine> machine;
        ASSERT_TRUE(LuaMachine::Create(c.script, machine, nullptr));
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error)) << c.script;
        EXPECT_EQ(error, c.expected) << c.script;
        EXPECT_EQ(lua_gettop(*machine), 0) << c.script;
        // The chunk is used up: there is nothing left to run.
        error.clear();
        EXPECT_FALSE(machine->Execute(0, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(lua_gettop(*machine), 0);
    }
}

TEST(LuaMachineTest, EngineExceptionsOfFunctionsBecomeScriptErrors)
{
    const std::string script = "local ok, message = pcall(fail, 'caught')\n"
                               "caught = message\n"
                               "fail('bad input')";
    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create(script, machine, nullptr));
    int calls = 0;
    machine->RegisterFunction("fail", ScriptSignature({ScriptParameters::Text(64)}),
                              [&calls](lua_State * state, const ScriptArguments &) -> int {
        ++calls;
        throw Exception(std::string("Failed: ") + lua_tostring(state, 1));
    });
    // The state stays usable: the same script runs again with the same outcome.
    for (int run = 0; run < 2; ++run) {
        if (run > 0) {
            ASSERT_EQ(luaL_loadstring(*machine, script.c_str()), 0);
        }
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error));
        EXPECT_EQ(error, "Failed: bad input");
        EXPECT_EQ(lua_gettop(*machine), 0);
        lua_getglobal(*machine, "caught");
        EXPECT_STREQ(lua_tostring(*machine, -1), "Failed: caught");
        lua_pop(*machine, 1);
    }
    EXPECT_EQ(calls, 4);
}

TEST(LuaMachineTest, FunctionsReturnValuesAndCannotRunTheScriptAgain)
{
    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create("return twice(21), nested()", machine, nullptr));
    LuaMachine * self = machine.Get();
    machine->RegisterFunction("twice", ScriptSignature({ScriptParameters::Number(-1e9, 1e9)}),
                              [](lua_State * state, const ScriptArguments &) {
        lua_pushinteger(state, 2 * lua_tointeger(state, 1));
        return 1;
    });
    machine->RegisterFunction("nested", ScriptSignature({}), [self](lua_State * state, const ScriptArguments &) {
        std::string error = "untouched";
        lua_pushboolean(state, self->IsExecuting() && !self->Execute(0, &error) && error == "untouched");
        return 1;
    });
    ASSERT_TRUE(machine->Execute(2, nullptr));
    EXPECT_EQ(lua_tointeger(*machine, -2), 42);
    EXPECT_TRUE(lua_toboolean(*machine, -1));
}

// A quit raised by a function ends the script and reaches the caller as the quit itself,
// even when the script tried to catch it and run on.
TEST(LuaMachineTest, QuitCrossesTheScript)
{
    for (const char * script :
         {"quit()\nreached = true", "pcall(quit)\nreached = true", "while true do pcall(quit) end\nreached = true"}) {
        RefCounterPtr<LuaMachine> machine;
        ASSERT_TRUE(LuaMachine::Create(script, machine, nullptr));
        // Limits out of reach: only the quit can end the loop that catches it.
        machine->SetInstructionLimit(1LL << 60);
        machine->SetTimeLimit(3600.0);
        machine->RegisterFunction("quit", ScriptSignature({}),
                                  [](lua_State *, const ScriptArguments &) -> int { throw impl::QuitException(); });
        std::string error = "untouched";
        EXPECT_THROW(machine->Execute(0, &error), impl::QuitException) << script;
        EXPECT_EQ(error, "untouched");
        EXPECT_FALSE(machine->IsExecuting());

        ASSERT_EQ(luaL_loadstring(*machine, "return 1"), 0);
        EXPECT_TRUE(machine->Execute(1, nullptr)) << "a quit is not remembered for the next run";
    }
}

// Scripts come with the game's data: whatever they try, they reach no file and start no
// program, and precompiled code, which Lua runs unchecked, is refused.
TEST(LuaMachineTest, ScriptsReachNoFilesProgramsOrBytecode)
{
    const test::TempFolder folder;
    const std::string file = folder / "written.txt";
    struct Case {
        std::string script;
        const char * error;
    };
    const Case cases[] = {
        {"os.execute('touch " + file + "')", "attempt to index global 'os' (a nil value)"},
        {"io.open('" + file + "', 'w'):write('x')", "attempt to index global 'io' (a nil value)"},
        {"os.exit(3)", "attempt to index global 'os' (a nil value)"},
        {"dofile('" + file + "')", "attempt to call global 'dofile' (a nil value)"},
        {"loadfile('" + file + "')", "attempt to call global 'loadfile' (a nil value)"},
        {"load(function() return nil end)", "attempt to call global 'load' (a nil value)"},
        {"require('os')", "attempt to call global 'require' (a nil value)"},
        {"debug.getregistry()", "attempt to index global 'debug' (a nil value)"},
        {"package.loadlib('libc.so.6', 'system')", "attempt to index global 'package' (a nil value)"},
        {"newproxy(true)", "attempt to call global 'newproxy' (a nil value)"},
        {"local f, message = loadstring(string.dump(function() end))\nerror(message, 0)",
         "precompiled chunks are not accepted"},
    };
    for (const Case & c : cases) {
        RefCounterPtr<LuaMachine> machine;
        ASSERT_TRUE(LuaMachine::Create(c.script, machine, nullptr, "data")) << c.script;
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error)) << c.script;
        EXPECT_THAT(error, ::testing::HasSubstr(c.error)) << c.script;
    }
    EXPECT_FALSE(std::filesystem::exists(file));

    // Source text still compiles, the libraries that scripts need are there, and xpcall
    // answers as Lua's own.
    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create("local f = loadstring('return ...')\n"
                                   "local ok, a, b = xpcall(function() return 1, 2 end, error)\n"
                                   "local failed, m = xpcall(function() error('x', 0) end, function(e) return e .. 'y' end)\n"
                                   "return f(string.upper('a') .. table.concat({1, 2}) .. math.floor(2.5)), "
                                   "tostring(ok) .. a .. b .. tostring(failed) .. m",
                                   machine, nullptr));
    ASSERT_TRUE(machine->Execute(2, nullptr));
    EXPECT_STREQ(lua_tostring(*machine, -2), "A122");
    EXPECT_STREQ(lua_tostring(*machine, -1), "true12falsexy");

    // A precompiled script is refused as it is created.
    std::string bytecode;
    {
        lua_State * state = luaL_newstate();
        ASSERT_EQ(luaL_loadstring(state, "x = 1"), 0);
        lua_dump(state, [](lua_State *, const void * data, size_t size, void * out) {
            static_cast<std::string *>(out)->append(static_cast<const char *>(data), size);
            return 0;
        }, &bytecode);
        lua_close(state);
    }
    std::string error;
    EXPECT_FALSE(LuaMachine::Create(bytecode, machine, &error, "levels.xml: mill/Intro"));
    EXPECT_EQ(error, "levels.xml: mill/Intro: precompiled chunks are not accepted");
}

// Messages name the script as it was given, in place of Lua's [string "..."].
TEST(LuaMachineTest, NamedScriptsAreNamedInTheirErrors)
{
    RefCounterPtr<LuaMachine> machine;
    std::string error;
    EXPECT_FALSE(LuaMachine::Create("x = = 1", machine, &error, "levels.xml: mill/Intro"));
    EXPECT_EQ(error, "levels.xml: mill/Intro:1: unexpected symbol near '='");
    ASSERT_TRUE(LuaMachine::Create("\nerror('boom')", machine, nullptr, "levels.xml: mill/Intro"));
    EXPECT_FALSE(machine->Execute(0, &error));
    EXPECT_EQ(error, "levels.xml: mill/Intro:2: boom");
}

// A script that runs on past its limit without the game taking a turn ends with an error at
// its line, however it loops and whatever it catches; a turn of the game starts the count
// anew, and a call made into the state while its script waits counts with the script.
TEST(LuaMachineTest, AScriptPastItsInstructionLimitEndsWithAnError)
{
    const std::string tail = ": the script ran 20000 instructions without letting the game go on";
    struct Case {
        const char * script;
        const char * error;
    };
    const Case cases[] = {
        {"while true do end", "loop:1"},
        {"x = 0\nrepeat x = x + 1 until false", "loop:2"},
        {"local function f() return f() end\nf()", "loop:1"},
        {"while true do local ok = pcall(function() while true do end end) end", "loop:1"},
        {"while true do xpcall(function() while true do end end, function(m) while true do end end) end", "loop:1"},
        {"while true do idle() end", "loop:1"},
    };
    for (const Case & c : cases) {
        RefCounterPtr<LuaMachine> machine;
        ASSERT_TRUE(LuaMachine::Create(c.script, machine, nullptr, "loop"));
        machine->SetInstructionLimit(20000);
        machine->RegisterFunction("idle", ScriptSignature({}), [](lua_State *, const ScriptArguments &) { return 0; });
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error)) << c.script;
        EXPECT_EQ(error, c.error + tail) << c.script;
        // The state is fit for the next call, with a fresh count.
        ASSERT_EQ(luaL_loadstring(*machine, "for i = 1, 1000 do end return 1"), 0);
        EXPECT_TRUE(machine->Execute(1, &error)) << error;
    }

    // The game's turns: each restarts the count, so that the whole run may go far past the
    // limit.
    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create("for n = 1, 10 do for i = 1, 15000 do end turn() end return 'done'", machine,
                                   nullptr, "turns"));
    machine->SetInstructionLimit(20000);
    machine->RegisterFunction("turn", ScriptSignature({}), [](lua_State * state, const ScriptArguments &) {
        LuaMachine::StartNewTurn(state);
        return 0;
    });
    std::string error;
    ASSERT_TRUE(machine->Execute(1, &error)) << error;
    EXPECT_STREQ(lua_tostring(*machine, -1), "done");
    EXPECT_EQ(machine->GetInstructionLimit(), 20000);
    machine->SetInstructionLimit(0);
    EXPECT_EQ(machine->GetInstructionLimit(), 1) << "the limit cannot be switched off";

    // Hooks called while the script waits, without a turn of the game, spend from the
    // script's count (6000 + 3 x 1000 + 6000 pass, 6000 + 3 x 4000 + 6000 not).
    for (const int loop : {1000, 4000}) {
        const std::string body = "for i = 1, 6000 do end ";
        ASSERT_TRUE(LuaMachine::Create("function hook() for i = 1, " + std::to_string(loop) + " do end end\n" + body +
                                           "hooks()\n" + body + "return 'done'",
                                       machine, nullptr, "hooks"));
        machine->SetInstructionLimit(20000);
        LuaMachine * self = machine.Get();
        machine->RegisterFunction("hooks", ScriptSignature({}), [self](lua_State * state, const ScriptArguments &) {
            for (int call = 0; call < 3; ++call) {
                lua_getglobal(state, "hook");
                std::string message;
                if (!self->Call(0, 0, &message)) {
                    throw Exception(message);
                }
            }
            return 0;
        });
        error.clear();
        EXPECT_EQ(machine->Execute(1, &error), loop == 1000) << loop;
        if (loop == 4000) {
            EXPECT_EQ(error, "hooks:3" + tail);
        }
    }
}

// The error of a script past a limit: its position, then what the limit was.
struct LimitCase {
    std::string script;
    const char * error;
};

// Runs each script under the limits that setUp gives the machine named "loop"; the error
// begins with the script's name and holds the case's text, the state holds no more than its
// memory limit, and it then still runs a small script.
template <class SetUp>
void ExpectLimitErrors(const std::vector<LimitCase> & cases, const SetUp & setUp)
{
    for (const LimitCase & c : cases) {
        RefCounterPtr<LuaMachine> machine;
        ASSERT_TRUE(LuaMachine::Create(c.script, machine, nullptr, "loop")) << c.script;
        setUp(*machine);
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error)) << c.script;
        EXPECT_EQ(error.rfind("loop", 0), 0u) << error;
        EXPECT_THAT(error, ::testing::HasSubstr(c.error)) << c.script;
        EXPECT_LE(machine->GetMemoryUse(), machine->GetMemoryLimit()) << c.script;
        ASSERT_EQ(luaL_loadstring(*machine, "local t = {} for i = 1, 100 do t[i] = i end return #t"), 0);
        EXPECT_TRUE(machine->Execute(1, &error)) << error;
        lua_settop(*machine, 0);
    }
}

// However short-lived its coroutines are, a run counts them all towards one limit.
TEST(LuaMachineTest, CoroutinesCountTowardsTheRunsOneInstructionLimit)
{
    const char * tail = "the script ran 20000 instructions without letting the game go on";
    ExpectLimitErrors(
        {
            {test::ReadCorpusFile("level_script/level-script-short-coroutines.lua"), tail},
            {"while true do coroutine.wrap(function() end)() end", tail},
            {"while true do coroutine.resume(coroutine.create(function() for i = 1, 10 do end end)) end", tail},
            {"local co = coroutine.wrap(function() while true do for i = 1, 50 do end coroutine.yield() end end)\n"
             "while true do co() end",
             tail},
        },
        [](LuaMachine & machine) { machine.SetInstructionLimit(20000); });
}

// A loop whose every step is one long call of the libraries, each well under the count,
// ends at the time limit; so does a plain loop under a count far out of reach.
TEST(LuaMachineTest, AScriptPastItsTimeLimitEndsWithAnError)
{
    const char * tail = "the script ran 0.2 seconds without letting the game go on";
    ExpectLimitErrors(
        {
            {"while true do end", "loop:1: the script ran 0.2 seconds"},
            {"local t = {} for i = 1, 20000 do t[i] = {} end\nwhile true do collectgarbage('collect') end",
             "loop:2: the script ran 0.2 seconds"},
            {"while true do local s = string.rep('x', 1000000) end", tail},
            {"local s = string.rep('ab', 100000)\nwhile true do s:upper():lower():reverse() end", tail},
            {"local t = {} for i = 1, 50000 do t[i] = 'x' end\nwhile true do table.concat(t) end", tail},
            {"while true do pcall(string.rep, 'x', 1000000) end", tail},
        },
        [](LuaMachine & machine) {
            machine.SetInstructionLimit(1LL << 60);
            machine.SetTimeLimit(0.2);
        });
}

// Patterns that backtrack without end count their steps towards the instruction limit;
// those that nest past the C stack or capture too much stop with an error of their own.
TEST(LuaMachineTest, PatternFunctionsCountTheirWorkTowardsTheLimits)
{
    const char * count = "the script ran 1000000 instructions without letting the game go on";
    ExpectLimitErrors(
        {
            {test::ReadCorpusFile("level_script/level-script-pattern-backtracking.lua"), count},
            {"local n = 40 string.find(string.rep('a', 2 * n), string.rep('a*', n) .. 'b')", count},
            {"string.match(string.rep('a', 60), string.rep('a-', 30) .. 'b')", count},
            {"string.gsub(string.rep('a', 60), string.rep('a?', 30) .. 'b', '')", count},
            {"for w in string.gmatch(string.rep('a', 60), string.rep('a*', 30) .. 'b') do end", count},
            {"string.find(string.rep('a', 100000), string.rep('a?', 100000))", "pattern too complex (nested more than 200"},
            {"string.find('x', string.rep('(', 33) .. 'x' .. string.rep(')', 33))", "too many captures"},
        },
        [](LuaMachine & machine) {
            machine.SetInstructionLimit(1000000);
            machine.SetTimeLimit(test::HangGuardSeconds(30.0));
        });
}

// One call of the libraries that does much work without running Lua code counts that work:
// the instruction limit, not the time limit, ends each of these, however little Lua they run.
TEST(LuaMachineTest, LongLibraryCallsCountTheirWorkTowardsTheInstructionLimit)
{
    const char * count = "the script ran 1000000 instructions without letting the game go on";
    ExpectLimitErrors(
        {
            // Replacements: scanned for every match, expanded, and the results of functions
            // and tables.
            {"string.gsub(string.rep('a', 10000), '', string.rep('%0', 1000000))", count},
            {"string.gsub(string.rep('a', 10000), '.', string.rep('%0', 100000))", count},
            {"local big = string.rep('x', 100000)\nstring.gsub(string.rep('a', 100000), 'a', function() return big end)",
             count},
            {"local big = string.rep('x', 100000)\nstring.gsub(string.rep('a', 100000), 'a', {a = big})", count},
            // A balance scan, a long bracket class under a repetition, a quadratic gsub and a
            // plain find, each over a long text.
            {"string.find(string.rep('(', 1000000), '%b()')", count},
            {"string.find(string.rep('b', 1000), '[' .. string.rep('a', 1000000) .. 'b]*x')", count},
            {"string.gsub(string.rep('a', 100000), '.-b', '')", count},
            {"local s = string.rep('a', 1000000)\nwhile true do s:find('b', 1, true) end", count},
            // Sorting references to one long string compares it whole every time.
            {"local big = string.rep('x', 1000000) local t = {}\nfor i = 1, 20000 do t[i] = big end table.sort(t)", count},
            // The rest of the libraries: an empty string repeated, texts read, copied and
            // joined, elements moved and keys counted.
            {"string.rep('', 1e9)", count},
            {"local s = string.rep(' ', 1000000)\nwhile true do tonumber(s) end", count},
            {"local s = string.rep('x', 1000000)\nwhile true do string.format('%s%s', s, s) end", count},
            {"local s = string.rep('x', 1000000)\nwhile true do string.format('%-3s%5d', s, 1) end", count},
            {"local s = string.rep('x', 1000000)\nwhile true do s:upper():sub(2) end", count},
            {"local t = {} for i = 1, 100000 do t[i] = 'x' end\nwhile true do table.concat(t) end", count},
            {"local t = {} for i = 1, 100000 do t[i] = i end\nwhile true do table.insert(t, 1, 0) table.remove(t, 1) end",
             count},
            {"local t = {} for i = 1, 100000 do t[i] = i end\nwhile true do table.maxn(t) end", count},
            // Compiling: every loadstring counts the jumps its compiler walks.
            {"local s = string.rep('x = a' .. string.rep(' or a', 400) .. '\\n', 200)\nwhile true do loadstring(s) end",
             count},
        },
        [](LuaMachine & machine) {
            machine.SetInstructionLimit(1000000);
            machine.SetTimeLimit(test::HangGuardSeconds(30.0));
        });
}

// Counting does not make a linear call over a big text fail where Lua itself completes it:
// a gsub over 12 MB stays far within the default limits.
TEST(LuaMachineTest, LinearCallsOverBigTextsStayWithinTheDefaultLimits)
{
    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create("local s = string.rep('a', 12000000)\n"
                                   "local r, n = string.gsub(s, 'a', 'b')\n"
                                   "local t = {} for i = 1, 100000 do t[i] = (i * 7919) % 100003 end table.sort(t)\n"
                                   "return n + #r + #string.rep('ab', 1000000) + t[1]",
                                   machine, nullptr));
    machine->SetTimeLimit(test::HangGuardSeconds(30.0));
    std::string error;
    ASSERT_TRUE(machine->Execute(1, &error)) << error;
    EXPECT_EQ(lua_tointeger(*machine, -1), 24000000 + 2000000 + 1);
}

// The text so many times over.
std::string Repeated(const std::string & text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// The compiler's work grows with the square of the 'and' and 'or' of one expression, the
// 'elseif' of one 'if' and the 'break' of one loop: past 500 of them, or past 1 MB of text, a
// script is refused before it is compiled, placed like a compiler error; the same text in
// smaller pieces compiles.
TEST(LuaMachineTest, TextsThatWouldHoldTheCompilerAreRefused)
{
    struct Case {
        std::string script;
        const char * error;
    };
    const Case refused[] = {
        {"return x" + Repeated(" and x", 100000), "big:1: more than 500 'and' and 'or' in one expression"},
        // 501 of a word and nothing else that could be one: a text is scanned for the bounds
        // only when it holds more than 500 of what the bounded words hold.
        {"return x" + Repeated(" and x", 501), "big:1: more than 500 'and' and 'or' in one expression"},
        {"return x" + Repeated(" or x", 501), "big:1: more than 500 'and' and 'or' in one expression"},
        {"return x" + Repeated(" and x", 200000), "big: the script has 1200008 bytes"},
        {"local a = (x" + Repeated(" and (x or x)", 300) + ")", "big:1: more than 500 'and' and 'or' in one expression"},
        {"x = f(a) or\n(function() end)()" + Repeated(" or (function() return 1 end)()", 600),
         "big:2: more than 500 'and' and 'or' in one expression"},
        {"if x then" + Repeated(" elseif x then", 501) + " end", "big:1: more than 500 'elseif' in one 'if'"},
        {"while x do" + Repeated(" do if x then break end end", 501) + " end", "big:1: more than 500 'break' in one loop"},
        // Lines end in comments and strings too, "\r\n" and "\n\r" as one (where Lua's own
        // compiler finds a mistake in place of the chain, it says line 5).
        {"--[[\r\n\n\r]] -- x\r\ny = 'a\\\r\nb' x = a" + Repeated(" or a", 501),
         "big:5: more than 500 'and' and 'or' in one expression"},
        {Repeated("x = 1\n", 200000), "big: the script has 1200000 bytes, more than the 1048576"},
    };
    for (const Case & c : refused) {
        RefCounterPtr<LuaMachine> machine;
        std::string error;
        EXPECT_FALSE(LuaMachine::Create(c.script, machine, &error, "big")) << c.script.substr(0, 60);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    const std::string accepted[] = {
        Repeated("x = a" + Repeated(" or a", 499) + "\n", 100),
        Repeated("f(x and x, y or y)\n", 3000),
        "x = {a" + Repeated(", a and b", 600) + "}",
        "--[[ and or ]] x = 'and or' .. [==[ and\n]==] -- and\nreturn 1",
        Repeated("if x then elseif y then end\n", 600),
        "while x do" + Repeated(" if x then break end", 250) + " end while y do" + Repeated(" if x then break end", 250) + " end",
    };
    for (const std::string & script : accepted) {
        std::string error;
        EXPECT_TRUE(LuaMachine::CheckSyntax(script, &error)) << error;
    }
    // loadstring refuses the same, with the text's first line as Lua names a string chunk.
    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create("return select(2, loadstring('return x' .. string.rep(' and x', 600)))", machine,
                                   nullptr));
    std::string error;
    ASSERT_TRUE(machine->Execute(1, &error)) << error;
    EXPECT_STREQ(lua_tostring(*machine, -1),
                 "[string \"return x and x and x and x and x and x and ...\"]:1: more than 500 'and' and 'or' in one "
                 "expression");
}

// The bound counts the 'and' and 'or' of each expression as the compiler's jump lists do: the
// condition after 'until' is an expression of its own, as are those of statements that follow
// one another with no separator between them. Every text here compiles in Lua's own compiler
// within milliseconds and compiles here too, and a chain of one expression is still refused
// however it is grouped or wherever it stands.
TEST(LuaMachineTest, AndAndOrAreCountedPerExpression)
{
    const std::string accepted[] = {
        Repeated("repeat until a or b or c\n", 2000),
        Repeated("repeat repeat until a or b until c or d\n", 600),
        Repeated("do end (f or g)(x)\n", 600),
        Repeated("function f() end (f or g)(x)\n", 600),
        Repeated("x = 1 (f or g)(x)\n", 600),
        Repeated("while a or b do end\n", 600),
        Repeated("for i = a or b, c or d do end\n", 600),
        Repeated("x = function() end or a f(a or b)\n", 600),
        Repeated("x = a or b y = c or d\n", 600),
        Repeated("x = nil or t t.f = u or v\n", 600),
    };
    const test::TempFolder folder;
    for (const std::string & script : accepted) {
        test::WriteFileBytes(folder / "accepted.lua", script);
        EXPECT_EQ(RunCommand("luac5.1 -p " + folder / "accepted.lua" + " 2>&1"), "") << script.substr(0, 60);
        std::string error;
        EXPECT_TRUE(LuaMachine::CheckSyntax(script, &error)) << error;
    }
    const std::string refused[] = {
        "repeat until a" + Repeated(" or a", 501),
        "repeat until a or b\nrepeat until a" + Repeated(" or a", 501),
        "x = (a" + Repeated(" and (a or a)", 300) + ")",
        "do end (a" + Repeated(" or (a and a)", 300) + ")(x)",
        "f(a" + Repeated(" or a", 501) + ")",
        "x = function() end" + Repeated(" or a", 501),
    };
    for (const std::string & script : refused) {
        std::string error;
        EXPECT_FALSE(LuaMachine::CheckSyntax(script, &error)) << script.substr(0, 60);
        EXPECT_THAT(error, ::testing::HasSubstr("more than 500 'and' and 'or' in one expression"));
    }
}

// The scan for the bounds reads a text as Lua's own compiler does. A function in a loop's
// header has loops of its own, whose 'do' is not the header's loop's, so the breaks in the
// body of that loop are its own; a number ends where Lua's lexer ends it, so a comment right
// after a hexadecimal number that ends in E ("0xE--") is a comment, and an exponent's sign
// ("1e-5..f(") belongs to the number, not to what follows it. Each text of the table
// is checked against luac5.1: those that it accepts compile here, unless they are past a bound;
// those that it refuses are refused with its own message.
TEST(LuaMachineTest, TheBoundsScanReadsTextsAsLuasOwnCompiler)
{
    const std::string loopHeader = " for v in coroutine.wrap(function() for i = 1, 2 do break end end) do";
    struct Case {
        std::string script;
        // Empty when the text compiles; else the start of the scan's refusal, or "luac" for
        // a text that Lua's own compiler refuses.
        const char * refusal;
    };
    const Case cases[] = {
        {"while x do" + Repeated(loopHeader + " break end", 501) + " end", ""},
        {"while x do" + Repeated(" while f(function() while y do break end end) do break end", 501) + " end", ""},
        {"repeat" + Repeated(" for k in pairs({function() repeat break until z end}) do break end", 501) + " until x",
         ""},
        {"while x do" + Repeated(" for v in f(function() do end end) do break end", 501) + " end", ""},
        {"x = 0xE--" + Repeated(" or", 700) + "\nreturn x", ""},
        {"t = {0xE, 0X1e--" + Repeated(" and", 700) + "\n, 0xaE--[[ or ]] + 1}", ""},
        {"x = 1e-5" + Repeated(" or a", 400) + "\ny = 2E+3 .. .5e-1 .. 3.", ""},
        // The exponent's sign is the number's: the name after it calls, and the call's
        // operators are not the expression's around it.
        {"x = 1e-5..f(a" + Repeated(" or a", 300) + ")" + Repeated(" or a", 300), ""},
        {"x = 2E+3..g(b" + Repeated(" and b", 300) + ")" + Repeated(" and b", 300), ""},
        // Past the bounds: the breaks of the loop whose header holds a function, and a chain
        // after a number.
        {loopHeader + Repeated(" if x then break end", 501) + " end", "big:1: more than 500 'break' in one loop"},
        {"x = 0xE" + Repeated(" or a", 501), "big:1: more than 500 'and' and 'or' in one expression"},
        {"x = 1e-5" + Repeated(" or a", 501), "big:1: more than 500 'and' and 'or' in one expression"},
        // Refused by Lua's own compiler.
        {"while x do" + Repeated(" for v in f(function() for i = 1, 2 do break end) do break end", 501) + " end",
         "luac"},
        {"x = 1E--" + Repeated(" or", 100) + "\n--" + Repeated(" pad", 500), "luac"},
        {"x = 0xE-" + Repeated(" or", 100) + "\n--" + Repeated(" pad", 500), "luac"},
    };
    const test::TempFolder folder;
    for (const Case & c : cases) {
        const std::string refusal = c.refusal;
        test::WriteFileBytes(folder / "case.lua", c.script);
        const std::string luac = RunCommand("luac5.1 -p " + folder / "case.lua" + " 2>&1");
        EXPECT_EQ(luac.empty(), refusal != "luac") << c.script.substr(0, 80) << "\n" << luac;
        RefCounterPtr<LuaMachine> machine;
        std::string error;
        EXPECT_EQ(LuaMachine::Create(c.script, machine, &error, refusal == "luac" ? "" : "big"), refusal.empty())
            << c.script.substr(0, 80) << "\n" << error;
        if (refusal == "luac") {
            EXPECT_EQ(error, LuacMessage(c.script)) << c.script.substr(0, 80);
        } else if (!refusal.empty()) {
            EXPECT_EQ(error.rfind(refusal, 0), 0u) << error;
        }
    }
}

// Texts made at random of statements that the scan could misread, inside one loop: loops
// whose headers hold functions with loops, numbers before comments, comments, strings and
// long brackets that hold keywords, and breaks of the loop itself, 500 of them at most unless
// the text is to be refused. All of them are checked against Lua 5.1's own compiler in one
// run, and the machine accepts exactly those within the bounds.
TEST(LuaMachineTest, GeneratedTextsWithinTheBoundsCompileAsInLuasOwnCompiler)
{
    const char * const statements[] = {
        "for v in coroutine.wrap(function() for i = 1, 2 do break end end) do break end",
        "while f(function() while y do if z then break end end end) do break end",
        "for i = 1, g(function() repeat break until z end) do break end",
        "for k, v in pairs({function() for j = 1, 3 do do break end end end}) do end",
        "x = 0xE-- or and break do end function for\n",
        "x = 0X1e + 1e-5 + .5E+2 + 3. --[==[ break ]] or ]==] y = 2",
        "s = 'br\\'eak or' .. \"do \\\" end\" .. [[ for ]] .. [=[ ]] end ]=]",
        "u = 0xaE--[[ or break ]] + 1",
        "local t = {a or b, [c and d] = e or f; function() end}",
        "repeat local q = r or s until q and (t or u)",
        "-- for x in y do break end\n",
        "doing, endx, break_, fore = 1, 2, 3, 4",
    };
    const char * const ownBreaks[] = {"if c then break end", "do break end"};
    std::mt19937 random(1234);
    struct Text {
        std::string script;
        bool withinBounds;
    };
    std::vector<Text> texts;
    for (int made = 0; made < 60; ++made) {
        const bool withinBounds = made % 3 != 0;
        const int breaks = withinBounds ? static_cast<int>(random() % 400) + 100 : 501;
        std::vector<std::string> parts(breaks, "");
        for (std::string & part : parts) {
            part = ownBreaks[random() % std::size(ownBreaks)];
        }
        for (int i = 0; i < 700; ++i) {
            parts.push_back(statements[random() % std::size(statements)]);
        }
        std::shuffle(parts.begin(), parts.end(), random);
        std::string script = "while x do\n";
        for (const std::string & part : parts) {
            script += part + (random() % 2 == 0 ? "\n" : " ");
        }
        texts.push_back({script + "end\n", withinBounds});
    }
    const test::TempFolder folder;
    std::string compile = "for i = 1, " + std::to_string(texts.size()) + " do\n"
                          "  local _, message = loadfile('" + folder.Path() + "/' .. i .. '.lua')\n"
                          "  io.write(message or 'ok', '\\n')\n"
                          "end\n";
    test::WriteFileBytes(folder / "compile.lua", compile);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        test::WriteFileBytes(folder / (std::to_string(i + 1) + ".lua"), texts[i].script);
    }
    EXPECT_EQ(RunCommand("lua5.1 " + folder / "compile.lua" + " 2>&1"), Repeated("ok\n", static_cast<int>(texts.size())));
    for (const Text & text : texts) {
        std::string error;
        EXPECT_EQ(LuaMachine::CheckSyntax(text.script, &error), text.withinBounds) << error;
        if (!text.withinBounds) {
            EXPECT_THAT(error, ::testing::HasSubstr("more than 500 'break' in one loop"));
        }
    }
}

// What the scripts compared with Lua's own interpreter start with: put(...) notes each value
// as text, and a bar after each call, into the table out that they return joined.
const std::string c_PutPrelude = R"(
local out = {}
local function put(...)
  for i = 1, select('#', ...) do out[#out + 1] = tostring((select(i, ...))) end
  out[#out + 1] = '|'
end
)";

// table.sort is our own, counting its comparisons: its order, its calls of the order function
// and its errors are Lua 5.1's, as are those of the other library functions that count.
TEST(LuaMachineTest, CountingLibraryFunctionsAnswerAsLuasOwn)
{
    const std::string script = c_PutPrelude + R"(
local function sorted(t, f)
  local ok, message = pcall(table.sort, t, f)
  local shown = {}
  for i = 1, #t do shown[i] = type(t[i]) == 'table' and t[i].id or tostring(t[i]) end
  put(ok, message, table.concat(shown, ','))
end
sorted({5, 3, 9, 1, 1, 7, 2, 8, 6, 4, 0, -3})
sorted({'pear', 'apple', 'fig', 'kiwi', 'apple', 'Zebra', ''})
sorted({5, 3, 9, 1, 7, 2}, function(a, b) return a > b end)
local records = {}
for i = 1, 40 do records[i] = {id = i, key = (i * 7) % 5} end
sorted(records, function(a, b) return a.key < b.key end)
sorted({3, 1, 2, 5, 4, 6, 8, 7}, function() return true end)
sorted({1, 2, 3}, function() error('no order', 0) end)
sorted({3, 'x', 1})
sorted({{id = 'a'}, {id = 'b'}})
local calls = 0
sorted({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 10}, function(a, b) calls = calls + 1 return a < b end)
put(calls)
put(pcall(table.sort, 'x')) put(pcall(table.sort, {}, 1)) put(pcall(table.sort, {2, 1}, nil))
put(table.maxn({1, 2, [10] = 3, [2.5] = 1, x = 4}), table.maxn({}), pcall(table.maxn, 1))
put(string.rep('ab', 3), string.rep('x', 0), string.rep('x', -1), string.rep(12, 2), pcall(string.rep, 'x'))
put(tonumber('  0x1F  '), tonumber('12', 16), tonumber(1 / 3) == 1 / 3, tonumber('z', 36), tonumber(''), tonumber({}))
put(table.concat({1, 2, 3}, ', ', 2), table.concat({}, 'x'), table.concat({1, 2}, '', 3, 2), pcall(table.concat, {1, {}}))
local t = {1, 2, 3} table.insert(t, 1, 0) table.insert(t, 9) put(table.remove(t, 1), table.remove(t), table.concat(t, ','))
put(pcall(table.insert, t, 1, 2, 3), table.remove({}), pcall(table.insert, 1, 2))
put(string.format('%5.2f|%-5s|%q', 3.14159, 'ab', 'a\\b'), ('AbC'):upper(), ('AbC'):lower(), ('abc'):reverse())
put(('hello'):sub(2, -2), ('x'):byte(), string.char(72, 105), select('#', unpack({1, nil, 3}, 1, 3)))
local bytes = {} for i = 0, 255 do bytes[#bytes + 1] = string.char(i) end bytes = table.concat(bytes)
local function sum(s) local n = 0 for i = 1, #s do n = (n * 31 + s:byte(i)) % 1000000007 end return n .. '/' .. #s end
put(sum(bytes:upper()), sum(bytes:lower()), sum(bytes:reverse()), sum(string.rep(bytes, 40):upper()))
put(sum(string.rep(bytes, 40):reverse()), (''):upper(), string.upper(12), pcall(string.lower), pcall(string.reverse, {}))
return table.concat(out, ' ')
)";
    std::string ours;
    ASSERT_NO_FATAL_FAILURE(ExpectAnswerOfLuasOwn(script, ours));
    EXPECT_THAT(ours, ::testing::HasSubstr("invalid order function for sorting"));
}

// string.format writes its plainest items itself and leaves the others to Lua's own: every
// case, on either side of that line and across it (numbers that a long cannot hold, strings
// with a zero byte shorter and longer than what Lua's own writes whole, arguments that Lua
// converts or refuses, a format that is not a string), gives the text or the error of the Lua
// 5.1 interpreter.
TEST(LuaMachineTest, StringFormatAnswersAsLuasOwn)
{
    const std::string script = c_PutPrelude + R"(
local cases = {
  {'%d %s', 42, 'x'}, {'%d|%d|%d|%d|%d', 0, -7, 3.99, -3.99, -0.5}, {'%d', 2 ^ 53}, {'%d', -2 ^ 63}, {'%d', 2 ^ 62},
  {'%s', 'a\0b'}, {'%s', string.rep('ab\0c', 30)}, {'%s', string.rep('x', 99) .. '\0y'}, {'%%d%%%s%%', 'q'},
  {'plain'}, {''}, {'%s|%s', 12, 1.5}, {'%d', '12'}, {12}, {'%5d|%-3s|%i|%x|%5.2f|%q', 3, 'a', 4, 255, 3.14159, 'a\n'},
  {'%d'}, {'%s', {}}, {'%'}, {'x%'}, {'%d', 'x'}, {}, {{}}, {'%s %d', 'k'}, {'%y', 1}, {'%s', nil}, {'%d', true},
  {'%s%s%s', string.rep('x', 5000), 'y', string.rep('z', 5000)}, {'%d%%', 1e15}, {'a%sb%dc', '', -1},
}
for _, case in ipairs(cases) do
  local ok, text = pcall(string.format, unpack(case, 1, table.maxn(case)))
  put(ok, ok and #text or '', ok and (text:sub(1, 40):gsub('%z', '<0>')) or text)
end
local named, message = pcall(function() return string.format('%d', {}) end)
put(named, (message:gsub('^.-:%d+: ', '')))
put(('%s-%d'):format('k', 9))
return table.concat(out, ' ')
)";
    std::string ours;
    ASSERT_NO_FATAL_FAILURE(ExpectAnswerOfLuasOwn(script, ours));
    EXPECT_THAT(ours, ::testing::HasSubstr("bad argument #2 to 'format' (number expected, got table)"));
}

// The pattern functions answer as Lua's own: every case of the table, run by the machine and
// by the Lua 5.1 interpreter, gives the same text.
TEST(LuaMachineTest, PatternFunctionsAnswerAsLuasOwn)
{
    const std::string script = c_PutPrelude + R"(
local s = string
put(s.find('hello world', 'o w')) put(s.find('hello world', 'l+')) put(s.find('hello', 'l', 1, true))
put(s.find('a.b', '.', 1, true)) put(s.find('a.b', '%.')) put(s.find('abc', 'b', -1)) put(s.find('abc', 'c', -1))
put(s.find('abc', '', 10)) put(s.find('abc', '', 4)) put(s.find('abc', '', -10)) put(s.find('', ''))
put(s.find('abc', 'x', 1, true)) put(s.find('aXb', '%u')) put(s.find('ab\0cd', '%z')) put(s.find('ab', '(a)(b)'))
put(s.match('key = value', '(%w+)%s*=%s*(%w+)')) put(s.match('  trim  ', '^%s*(.-)%s*$'))
put(s.match('f(a(b)c)d', '%b()')) put(s.match('THE (quick) fox', '%f[%a]%a+'))
put(s.match('THE (quick) fox', '%f[%l]%a+')) put(s.match('hello', '()ll()'))
put(s.match('abcabc', '(a)(b)(c)%1%2%3')) put(s.match('2024-01-05', '(%d+)-(%d+)-(%d+)'))
put(s.match('_x1 y', '[%a_][%w_]*')) put(s.match('a]b', '[]]')) put(s.match('a-b', '[a%-]+'))
put(s.match('hello', 'l?lo$')) put(s.match('aaa', 'a-b')) put(s.match('caaab', 'ca-b'))
put(s.match('x^y', 'x^y')) put(s.match('end$', 'd%$')) put(s.match('a+b', 'a%+b')) put(s.match('abc', '[^a]+'))
put(s.match('A1 b2', '%A+')) put(s.match('x\ty', '%S+%s%S')) put(s.match('0x1F!', '%x+', 3))
put(s.match('[[x]]', '%[(%b[])%]')) put(s.match('hello', '.-(l+)(.*)')) put(s.match('abc', '^(b)'))
put(s.match('  ', '^%s*$')) put(s.match('a.b-c', '[%.%-]')) put(s.match('z', '[a-y]')) put(s.match('m', '[a-y]'))
for k, v in s.gmatch('a=1, b=2, c=3', '(%w+)=(%w+)') do put(k, v) end
for w in s.gmatch('one two  three', '%a+') do put(w) end
for p in s.gmatch('abc', '()') do put(p) end
for a in s.gmatch('abc', 'x*') do put(a) end
put(s.gsub('hello world', 'o', '0')) put(s.gsub('hello world', 'o', '0', 1)) put(s.gsub('hello', '', '-'))
put(s.gsub('abc', '%w', '%0%0')) put(s.gsub('hello world', '(%w+)', '<%1>'))
put(s.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 7}))
put(s.gsub('abc', '.', function(c) return c:upper() .. '.' end)) put(s.gsub('abc', '^a', 'X'))
put(s.gsub('a b', '%s', '%%')) put(s.gsub('xxx', 'x', {x = false})) put(s.gsub('abc', '()', '%1'))
put(s.gsub('abc', 'b*', '-')) put(s.gsub('abc', '.', {a = 1, b = false}))
put(('x'):rep(3):find('xx', 2)) put(('a,b,,c'):gsub(',', ';', 2))
put(pcall(s.find, 'a', '[a')) put(pcall(s.find, 'a', '%')) put(pcall(s.match, 'a', '(a'))
put(pcall(s.match, 'a', 'a)')) put(pcall(s.gsub, 'a', 'a', '%2')) put(pcall(s.gsub, 'a', '(a)', {a = {}}))
put(pcall(s.match, 'a', '%b')) put(pcall(s.match, 'a', '%fa')) put(pcall(s.gsub, 'a', 'a', true))
put(pcall(s.match, 'aa', '(a)%2')) put(pcall(s.find)) put(pcall(s.gmatch, 'a'))
-- Plain finds: a needle whose first byte is rare or everywhere, overlapping its own start, at
-- either end, longer than the text, holding a zero byte.
local long = s.rep('a', 10000)
put(s.find(long .. 'ab', 'aab', 1, true)) put(s.find(long, 'aab', 1, true)) put(s.find(long .. 'z', 'z', 1, true))
put(s.find(s.rep('ab', 5000) .. 'abb', 'abb', 1, true)) put(s.find('zzz' .. long, 'zz', 1, true))
put(s.find(long, long .. 'a', 1, true)) put(s.find('x\0y\0z', '\0z', 1, true)) put(s.find(long, 'a', 9999, true))
put(s.find(long .. 'ba', 'ba', -2, true)) put(s.find('abc', 'abc', 2, true)) put(s.find(long .. 'q', 'aq'))
return table.concat(out, ' ')
)";
    std::string ours;
    ASSERT_NO_FATAL_FAILURE(ExpectAnswerOfLuasOwn(script, ours));
    EXPECT_GT(ours.size(), 500u);
}

// xpcall with a handler that fails, is none or is a callable table, string.gfind, and coroutines resumed by
// resume and by the functions of wrap, answer as in Lua's own. (Lua's own runs a failing
// handler again for every level of its C stack; the machine runs it once: the answer is the
// same.)
TEST(LuaMachineTest, ErrorHandlingAndCoroutinesAnswerAsLuasOwn)
{
    const std::string script = c_PutPrelude + R"(
put(xpcall(error, error)) put(xpcall(function() error('x') end, 42)) put(xpcall(function() return 1, 2 end, 42))
put(xpcall(function() error('x', 0) end, function(m) error('again') end))
put(xpcall(function() error('x', 0) end, function(m) return m .. '!', 'dropped' end))
put(xpcall(function() error({}) end, function(m) return type(m) end)) put(pcall(xpcall, error))
put(pcall(xpcall(error, error)))
local callable = setmetatable({}, {__call = function(self, m) return 'called' end})
put(xpcall(error, callable)) put(xpcall(function() return 'fine' end, callable)) put(xpcall(error, 'text'))
put(string.gfind == string.gmatch) for w in string.gfind('a bc', '%a+') do put(w) end
local co = coroutine.create(function(a, b) local c = coroutine.yield(a + b) return c * 2, 'end' end)
put(coroutine.resume(co, 1, 2)) put(coroutine.status(co)) put(coroutine.resume(co, 10)) put(coroutine.status(co))
put(coroutine.resume(co)) put(pcall(coroutine.resume, 1)) put(pcall(coroutine.resume))
-- Positions without the chunk's name, which differs.
local function placed(ok, message) put(ok, (tostring(message):gsub('^.-:(%d+):', 'line %1:'))) end
placed(coroutine.resume(coroutine.create(function() error('inside') end)))
local ok, raised = coroutine.resume(coroutine.create(function() error({}, 0) end)) put(ok, type(raised))
put(coroutine.resume(coroutine.create(function() return coroutine.resume(coroutine.running()) end)))
local outer
outer = coroutine.create(function() local inner = coroutine.create(function() return coroutine.resume(outer) end)
  return coroutine.resume(inner) end)
put(coroutine.resume(outer))
local gen = coroutine.wrap(function(n) for i = 1, n do coroutine.yield(i) end return 'done' end)
put(gen(3), gen(), gen(), gen()) put(pcall(gen)) put(pcall(coroutine.wrap, print)) put(pcall(coroutine.wrap))
placed(pcall(coroutine.wrap(function() error('wrapped') end)))
placed(pcall(function() local f = coroutine.wrap(function() error('where', 0) end) f() end))
put(pcall(coroutine.wrap(function() error(7, 0) end)))
put(select('#', coroutine.wrap(function(...) return ... end)(1, nil, 3, nil)))
return table.concat(out, ' ')
)";
    std::string ours;
    ASSERT_NO_FATAL_FAILURE(ExpectAnswerOfLuasOwn(script, ours));
    EXPECT_THAT(ours, ::testing::HasSubstr("error in error handling"));
}

// One instruction may read a whole operand (a numeric string converted, two strings that
// differ at their end compared, a string copied into a concatenation, a big table's slots
// scanned by next): the end of the game,
// asked for while such a loop runs, is seen within a few of its instructions, not after the
// count hook's usual interval of them, whoever made the long string and on whatever thread
// the loop runs.
TEST(LuaMachineTest, TheEndOfTheGameIsSeenWithinAFewInstructionsOnLongOperands)
{
    // Two strings of 4 MB that differ in their last byte.
    const std::string made = "local sixteen = string.rep('1', 16) local h = sixteen:rep(2^18)\n"
                             "local g = sixteen:rep(2^18 - 1) .. '1111111111111112' ";
    const std::string loop = "stop() while true do n = n + 1 local x = ";
    const std::string sparse = "local t = {} for i = 1, 2 ^ 21 do t[i] = i end for i = 1, 2 ^ 21 - 1 do t[i] = nil end ";
    const std::string cases[] = {
        made + loop + "h + 0 end",
        made + loop + "-h end",
        made + loop + "h % 7 end",
        made + loop + "h < g end",
        made + loop + "g <= h end",
        made + loop + "h > g end",
        made + loop + "h .. n end",
        made + "coroutine.wrap(function() " + loop + "h * 2 end end)()",
        "local h = made() " + loop + "h + 0 end",
        // One next scans a table's array part for its one element left, at its end.
        sparse + loop + "next(t) end",
        sparse + loop + "pairs(t)(t) end",
    };
    for (const std::string & script : cases) {
        RefCounterPtr<LuaMachine> machine;
        ASSERT_TRUE(LuaMachine::Create("n = 0 " + script, machine, nullptr, "long")) << script;
        machine->SetMemoryLimit(256 << 20);
        machine->SetTimeLimit(test::HangGuardSeconds(60.0));
        machine->RegisterFunction("made", ScriptSignature({}), [](lua_State * state, const ScriptArguments &) {
            const std::string text(std::size_t(1) << 22, '1');
            lua_pushlstring(state, text.data(), text.size());
            return 1;
        });
        machine->RegisterFunction("stop", ScriptSignature({}), [](lua_State * state, const ScriptArguments &) {
            LuaMachine::StopScripts(state);
            return 0;
        });
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error)) << script;
        EXPECT_THAT(error, ::testing::HasSubstr("the game is ending")) << script;
        lua_getglobal(*machine, "n");
        // The usual interval lets a loop of five instructions run 200 times.
        EXPECT_LE(lua_tointeger(*machine, -1), 3) << script;
    }
}

// The hostile scripts of every kind, each a loop that never lets the game go on: coroutine
// trees and wrap, which start a fresh count at every thread; instructions and library calls
// that each do much work (comparisons of strings that differ at their end, lower, sub and next
// over huge inputs); nested protected calls, metamethods, sort comparators, gsub callbacks,
// and host calls in between. Under an instruction limit out of reach, each is stopped by the
// time limit, which the clock enforces whatever the script is in: within the limit and one
// instruction's work, which the wall-clock guard only bounds from far above.
TEST(LuaMachineTest, TheTimeLimitStopsEveryKindOfHostileScript)
{
    const std::string zeros = "local z = string.rep('\\0', 8000)\n";
    const std::string huge = "local s = string.rep('a', 2 ^ 24)\n";
    const struct {
        const char * name;
        std::string script;
    } cases[] = {
        {"coroutine tree", zeros + "local function tree(depth)\n"
                                   "  for i = 1, 300 do local x = z < z end\n"
                                   "  if depth > 0 then for i = 1, 2 do\n"
                                   "    coroutine.resume(coroutine.create(function() tree(depth - 1) end)) end end\n"
                                   "end\nwhile true do tree(12) end"},
        {"wrap", zeros + "while true do coroutine.wrap(function() for i = 1, 300 do local x = z < z end end)() end"},
        {"yielding coroutine", zeros + "local co = coroutine.wrap(function() while true do local x = z < z "
                                       "coroutine.yield() end end)\nwhile true do co() end"},
        {"nested pcall and xpcall",
         "local function f(n) if n == 0 then while true do end end\n"
         "  pcall(f, n - 1) xpcall(function() f(n - 1) end, function(m) return m end) end\nwhile true do f(30) end"},
        {"error handler", "while true do xpcall(error, function() while true do end end) end"},
        {"metamethods", zeros + "local t = setmetatable({}, {__index = function(t, k) return z < z end,\n"
                                "  __add = function(a, b) return a end, __lt = function(a, b) return z < z end})\n"
                                "while true do local x = t.x local y = (t + t) < t end"},
        {"sort comparator", "local t = {} for i = 1, 1000 do t[i] = i end\n"
                            "while true do table.sort(t, function(a, b) return a > b end) end"},
        {"endless sort comparator", "table.sort({3, 2, 1}, function(a, b) while true do end end)"},
        {"gsub callback", zeros + "while true do string.gsub(string.rep('a', 1000), '.', function(c) "
                                  "return z < z and c end) end"},
        {"endless gsub callback", "string.gsub(string.rep('a', 100), 'a', function() while true do end end)"},
        {"compare of 16 MB", huge + "local b = string.rep('a', 2 ^ 24 - 1) .. 'b'\nwhile true do local x = s < b end"},
        {"lower of 16 MB", huge + "while true do local x = s:lower() end"},
        // One call that maps 64 MB, seconds of work that the clock interrupts within the call.
        {"one upper of 64 MB", "local x = string.rep('a', 2 ^ 26):upper()\nwhile true do end"},
        {"one reverse of 64 MB", "local x = string.rep('a', 2 ^ 26):reverse()\nwhile true do end"},
        {"sub of 16 MB", huge + "while true do local x = s:sub(1, -1) end"},
        {"next over a sparse table", "local t = {} for i = 1, 2 ^ 20 do t[i] = i end\n"
                                     "for i = 1, 2 ^ 20 - 1 do t[i] = nil end\nwhile true do next(t) end"},
        {"host calls in between", zeros + "while true do idle() local x = z < z end"},
    };
    for (const auto & c : cases) {
        RefCounterPtr<LuaMachine> machine;
        ASSERT_TRUE(LuaMachine::Create(c.script, machine, nullptr, "hostile")) << c.name;
        machine->SetInstructionLimit(1LL << 60);
        machine->SetMemoryLimit(256 << 20);
        machine->SetTimeLimit(0.2);
        machine->RegisterFunction("idle", ScriptSignature({}), [](lua_State *, const ScriptArguments &) { return 0; });
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error)) << c.name;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_THAT(error, ::testing::HasSubstr("the script ran 0.2 seconds without letting the game go on"))
            << c.name;
        EXPECT_LT(seconds, test::HangGuardSeconds(20.0)) << c.name;
        RecordProperty(c.name, std::to_string(seconds));
    }
}

// A state holds no more memory than its limit while script code runs: a script that asks for
// more ends with an error that names it, which pcall cannot hold, and the state stays usable.
// The game's own functions may still hand the script more, since an error cannot cross their
// C++ frames.
TEST(LuaMachineTest, AScriptPastItsMemoryLimitEndsWithAnErrorNamingIt)
{
    const long long limit = 8LL << 20;
    const std::string error = "loop: not enough memory (the script may use " + std::to_string(limit) + " bytes)";
    std::vector<LimitCase> cases = {
        {test::ReadCorpusFile("level_script/level-script-memory-doubling.lua"), ""},
        {"local t = {} for i = 1, 1e7 do t[i] = i end", ""},
        {"local t = {} while true do t[#t + 1] = {} end", ""},
        {"string.rep('x', 2 ^ 30)", ""},
        {"local t = {} for i = 1, 100 do t[i] = string.rep('y', 100000) end table.concat(t)", ""},
        {"loadstring('return ' .. string.rep('1 + ', 3000000) .. '1')", ""},
        {"string.gsub(string.rep('x', 1000000), 'x', '%0%0%0%0%0%0%0%0%0%0')", ""},
        {"local t = {} while true do pcall(function() t[#t + 1] = {} end) end", ""},
        {"local t = {} while true do pcall(string.rep, 'x', 2 ^ 30) t[#t + 1] = 1 end", ""},
    };
    for (LimitCase & c : cases) {
        c.error = error.c_str();
    }
    ExpectLimitErrors(cases, [limit](LuaMachine & machine) {
        machine.SetInstructionLimit(1LL << 60);
        machine.SetMemoryLimit(limit);
    });

    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create("local n = #big() collectgarbage() handed = n pcall(string.rep, 'x', 2 ^ 21)\n"
                                   "for i = 1, 5000 do end reached = true",
                                   machine, nullptr, "big"));
    machine->SetMemoryLimit(1);
    EXPECT_EQ(machine->GetMemoryLimit(), 1LL << 20) << "a limit below 1 MB takes 1 MB";
    machine->RegisterFunction("big", ScriptSignature({}), [](lua_State * state, const ScriptArguments &) {
        const std::string text(2 << 20, 'b');
        lua_pushlstring(state, text.data(), text.size());
        return 1;
    });
    std::string message;
    EXPECT_FALSE(machine->Execute(0, &message));
    EXPECT_EQ(message, "big: not enough memory (the script may use 1048576 bytes)");
    lua_getglobal(*machine, "handed");
    lua_getglobal(*machine, "reached");
    EXPECT_EQ(lua_tointeger(*machine, -2), 2 << 20);
    EXPECT_TRUE(lua_isnil(*machine, -1));
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has it; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// What the process's heap holds: the C library's, or under AddressSanitizer the sanitizer's own,
// which the C library's figures do not see.
long long HeldByTheHeap()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

// A run of a script under a memory limit (8 MB unless given), which calls note() now and then:
// the most that the heap held, more than before the script was compiled, at those calls.
struct NotedRun {
    bool done = false;
    std::string error;
    long long result = 0;
    long long memoryUse = 0;
    long long mostHeld = 0;
};

NotedRun RunNotingTheHeldMemory(const std::string & script, long long limit = 8LL << 20)
{
    const long long before = HeldByTheHeap();
    NotedRun run;
    RefCounterPtr<LuaMachine> machine;
    if (!LuaMachine::Create(script, machine, &run.error, "churn")) {
        return run;
    }
    machine->SetInstructionLimit(1LL << 60);
    // Only a hang guard: under the sanitizers the scripts take several seconds.
    machine->SetTimeLimit(600.0);
    machine->SetMemoryLimit(limit);
    machine->RegisterFunction("note", ScriptSignature({}), [&run, before](lua_State *, const ScriptArguments &) {
        run.mostHeld = std::max(run.mostHeld, HeldByTheHeap() - before);
        return 0;
    });
    run.done = machine->Execute(1, &run.error);
    run.result = run.done ? lua_tointeger(*machine, -1) : 0;
    run.memoryUse = machine->GetMemoryUse();
    return run;
}

// What the heap may hold for a state under the memory limit: its blocks as Lua counts them
// within the limit, and their pages within half as much again, with a little for the C
// library's own records of them.
long long HeldBound(long long limit)
{
    return limit + limit / 2 + (1LL << 20);
}

// Scripts whose live data stays at a few megabytes while what they make changes size all the
// time: strings of one size after another, strings that grow, tables whose parts grow. The
// blocks that they free are reused for the next sizes or given back, so that each runs to its
// end under a limit of 8 MB, which their garbage alone passes many times over; and what the
// state holds of the C library stays within half as much again as the limit all along.
TEST(LuaMachineTest, AScriptHoldingLittleIsNeverRefusedMemoryWhateverSizesItChurnsThrough)
{
    const long long limit = 8LL << 20;
    struct Case {
        const char * name;
        const char * script;
        // As lua5.1 gives it.
        long long result;
    };
    const Case cases[] = {
        {"strings of one size after another",
         "local n = 0\n"
         "for size = 8, 232, 16 do\n"
         "  local t = {}\n"
         "  for i = 1, 3 * 2 ^ 19 / (size + 24) do\n"
         "    t[i] = string.rep('s', size - 8) .. string.format('%08d', i)\n"
         "    if i % 1000 == 0 then note() end\n"
         "  end\n"
         "  n = n + #t\n"
         "  t = nil collectgarbage()\n"
         "end\n"
         "return n",
         234030},
        {"strings that grow", "local n = 0\n"
                              "for round = 1, 40 do local t = {}\n"
                              "  for i = 1, 20000 do t[i] = string.rep('g', (i + round) % 300) end\n"
                              "  n = n + #t[20000] note()\n"
                              "end\n"
                              "local s = '' for i = 1, 30000 do s = s .. 'x' if i % 1000 == 0 then note() end end\n"
                              "return n + #s",
         38820},
        {"tables whose parts grow", "local n = 0\n"
                                    "for fields = 1, 24 do local all = {}\n"
                                    "  for i = 1, 1000 do local t = {}\n"
                                    "    for k = 1, fields do t[k] = k t['k' .. k] = k end\n"
                                    "    all[i] = t\n"
                                    "  end\n"
                                    "  n = n + #all[1000] note()\n"
                                    "end\n"
                                    "return n",
         300},
    };
    for (const Case & c : cases) {
        const NotedRun run = RunNotingTheHeldMemory(c.script);
        EXPECT_TRUE(run.done) << c.name << ": " << run.error;
        EXPECT_EQ(run.result, c.result) << c.name;
        EXPECT_LE(run.memoryUse, limit) << c.name;
        // The state's blocks, and a little for the C library's own records of them.
        EXPECT_GT(run.mostHeld, 0) << c.name;
        EXPECT_LE(run.mostHeld, HeldBound(limit)) << c.name;
    }
}

// A loop whose growth is all in library calls, a few instructions a step, runs the collection
// that the memory asked for at the calls' own checks: it is refused at the limit, with the
// game's own limits, rather than run on past it until the instruction limit ends it.
TEST(LuaMachineTest, ALoopOfLibraryCallsIsCollectedAndRefusedAtTheLimit)
{
    const long long limit = 64LL << 20;
    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create("local t = {}\n"
                                   "while true do pcall(function() t[#t + 1] = string.rep('z', 2 ^ 20) .. #t held = #t end) end",
                                   machine, nullptr, "loop"));
    machine->SetInstructionLimit(10000000);
    machine->SetMemoryLimit(limit);
    std::string error;
    EXPECT_FALSE(machine->Execute(0, &error));
    EXPECT_EQ(error, "loop: not enough memory (the script may use " + std::to_string(limit) + " bytes)");
    lua_getglobal(*machine, "held");
    EXPECT_LT(lua_tointeger(*machine, -1), limit >> 20) << "megabytes held";

    // One call that builds a text beside 6 MB of garbage that Lua's collector has not reached
    // (it collects next at twice what was live at the last collection): the collection that
    // the garbage asks for runs at the call's own checks, as its building goes on, before its
    // growth passes the quarter more than the limit that it is granted until then.
    const NotedRun run = RunNotingTheHeldMemory("local g = {} for i = 1, 1200 do g[i] = string.rep('g', 5000) .. i end\n"
                                                "collectgarbage() g = nil\n"
                                                "return #string.rep('r', 2 * 2 ^ 20)");
    EXPECT_TRUE(run.done) << run.error;
    EXPECT_EQ(run.result, 2LL << 20);
}

// Past seven eighths of the limit the state collects at its next instruction: a script that
// makes garbage beside live data, which Lua's collector would reach only past the limit, never
// sees its count pass seven eighths by more than its last block.
TEST(LuaMachineTest, GarbageIsCollectedOnceTheCountPassesSevenEighthsOfTheLimit)
{
    const NotedRun run = RunNotingTheHeldMemory(
        "local keep = {} for i = 1, 4500 do keep[i] = string.rep('k', 1000) .. i end\n"
        "collectgarbage()\n"
        "local peak = 0\n"
        "for i = 1, 200000 do local t = {} peak = math.max(peak, collectgarbage('count')) end\n"
        "return peak");
    ASSERT_TRUE(run.done) << run.error;
    EXPECT_GT(run.result, 6 * 1024) << "kilobytes";
    EXPECT_LE(run.result, 7 * 1024) << "kilobytes";
}

// Growth past the limit is granted until the collection that it asks for, a quarter more than
// the limit, and past that one block that could fit after it: a text joined of two that the
// script keeps, whose copy passes the quarter beside the script's own garbage, is joined, as
// what is live after the collection holds it. A block larger than the limit cannot fit: the
// table whose hash part it would be is refused it at once, and keeps the part it had, so that
// the process never holds it.
TEST(LuaMachineTest, GrowthPastTheLimitIsGrantedUntilTheCollectionOnlyWhatCouldFit)
{
    const long long limit = 16LL << 20;
    const NotedRun joined = RunNotingTheHeldMemory(
        "local g = {} for i = 1, 1400 do g[i] = string.rep('g', 5000) .. i end\n"
        "local a, b = string.rep('a', 2.5 * 2 ^ 20), string.rep('b', 2.5 * 2 ^ 20)\n"
        "collectgarbage() g = nil\n"
        "local joined = a .. b\n"
        "return #joined",
        limit);
    EXPECT_TRUE(joined.done) << joined.error;
    EXPECT_EQ(joined.result, 5LL << 20);
    EXPECT_LE(joined.memoryUse, limit);

    // 2^18 keys in the hash part take 10 MB; one more asks for 20 MB at once.
    const NotedRun doubled = RunNotingTheHeldMemory("t = {} for i = 1, 2 ^ 18 do t[-i] = true end\n"
                                                    "collectgarbage()\n"
                                                    "t[-2 ^ 18 - 1] = true",
                                                    limit);
    EXPECT_FALSE(doubled.done);
    EXPECT_EQ(doubled.error, "churn: not enough memory (the script may use " + std::to_string(limit) + " bytes)");
    EXPECT_LT(doubled.memoryUse, 11LL << 20);
}

// A call that ends before its next instruction, here with an error whose message is copied
// with its position, runs the collection that its last blocks asked for when it ends: the
// garbage that it leaves is not kept counted while the state waits for its next call.
TEST(LuaMachineTest, ACollectionDueWhenACallEndsRunsThen)
{
    const NotedRun run = RunNotingTheHeldMemory(
        "local message = 'm' for i = 1, 22 do message = message .. message end\n"
        "filler = {} collectgarbage()\n"
        "local i = 0\n"
        "while collectgarbage('count') < 8 * 1024 do i = i + 1 filler[i] = string.rep('f', 1000) .. i end\n"
        "collectgarbage()\n"
        "error(message, 1)",
        16LL << 20);
    EXPECT_FALSE(run.done);
    EXPECT_EQ(run.error.substr(0, 9), "churn:6: ");
    // The filler and the message, which is popped after the collection.
    EXPECT_LT(run.memoryUse, 12LL << 20);
}

// Scripts whose live data passes the limit through blocks of many sizes, pooled and not: each
// is refused memory, and what the C library holds for the state stays within the limit while
// it grows.
TEST(LuaMachineTest, AScriptWhoseLiveDataPassesTheLimitIsRefusedWithTheProcessBounded)
{
    const long long limit = 8LL << 20;
    const char * const scripts[] = {
        "local t = {} for i = 1, 1e7 do t[i] = string.rep('k', i % 250) .. i if i % 1000 == 0 then note() end end",
        "local t = {} for i = 1, 1e7 do t[i] = {i, 'v' .. i, x = i % 7} if i % 1000 == 0 then note() end end",
        "local t = {} for i = 1, 1e7 do t[i] = string.rep('w', i % 600) .. i if i % 1000 == 0 then note() end end",
    };
    for (const char * script : scripts) {
        const NotedRun run = RunNotingTheHeldMemory(script);
        EXPECT_FALSE(run.done) << script;
        EXPECT_EQ(run.error, "churn: not enough memory (the script may use 8388608 bytes)") << script;
        EXPECT_LE(run.memoryUse, limit) << script;
        EXPECT_GT(run.mostHeld, limit / 2) << script;
        EXPECT_LE(run.mostHeld, HeldBound(limit)) << script;
    }
}

// A window of short strings, replaced for a long time: its live data stays near 28 MB, and
// Lua's own interpreter, whose count of the blocks takes in the garbage that its collector
// has not reached, stays within the default limit of 64 MB all along. The pages that hold the
// blocks pass the limit with that garbage: a full collection shows what is live before
// anything is refused, so the window runs to its end as in Lua's own.
TEST(LuaMachineTest, AWindowOfStringsReplacedForLongRunsToItsEndAtTheDefaultLimit)
{
    const std::string script = "local window, size, peak = {}, 280000, 0\n"
                               "for i = 1, 2000000 do\n"
                               "  window[i % size + 1] = i .. string.rep('w', (i * 7919) % 24)\n"
                               "  if i % 1000 == 0 then peak = math.max(peak, collectgarbage('count')) end\n"
                               "end\n"
                               "local n = 0 for i = 1, size do n = n + #window[i] end\n"
                               "return n, peak";
    const test::TempFolder folder;
    test::WriteFileBytes(folder / "window.lua", script);
    const std::string theirs = RunCommand("lua5.1 -e 'local n, peak = dofile(\"" + folder / "window.lua" +
                                          "\") io.write(n, peak < 65536 and \" within\" or \" past\")' 2>&1");
    EXPECT_EQ(theirs, "5180000 within") << "Lua's own interpreter holds the window within the limit";

    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create(script, machine, nullptr, "window"));
    machine->SetInstructionLimit(1LL << 60);
    // Only a hang guard: under the sanitizers the script takes many seconds.
    machine->SetTimeLimit(600.0);
    ASSERT_EQ(machine->GetMemoryLimit(), 64LL << 20);
    std::string error;
    ASSERT_TRUE(machine->Execute(2, &error)) << error;
    EXPECT_EQ(lua_tointeger(*machine, -2), 5180000);
    EXPECT_LE(machine->GetMemoryUse(), machine->GetMemoryLimit());
}

// Many small strings kept in one table: Lua's own count of them, which the limit bounds, is
// far below what their blocks take of the pool's pages (a string of 8 bytes is 33 bytes to Lua
// and a block of 48). Lua's own interpreter holds them within the default limit of 64 MB, and
// so they run to their end here too, with the heap within half as much again as the limit.
TEST(LuaMachineTest, SmallStringsThatLuasOwnInterpreterHoldsWithinTheLimitRunToTheirEnd)
{
    const std::string script = "local t = {}\n"
                               "for i = 1, 900000 do\n"
                               "  t[i] = string.format('%08d', i)\n"
                               "  if i % 100000 == 0 then collectgarbage() note() end\n"
                               "end\n"
                               "return #t";
    const test::TempFolder folder;
    test::WriteFileBytes(folder / "strings.lua", "local note = function() end\n" + script);
    const std::string theirs =
        RunCommand("lua5.1 -e 'local peak = 0 local count = collectgarbage\n"
                   "debug.sethook(function() peak = math.max(peak, count(\"count\")) end, \"\", 1000)\n"
                   "local n = dofile(\"" +
                   folder / "strings.lua" + "\") io.write(n, peak < 65536 and \" within\" or \" past\")' 2>&1");
    EXPECT_EQ(theirs, "900000 within") << "Lua's own interpreter holds the strings within the limit";

    const long long limit = 64LL << 20;
    const NotedRun run = RunNotingTheHeldMemory(script, limit);
    EXPECT_TRUE(run.done) << run.error;
    EXPECT_EQ(run.result, 900000);
    EXPECT_LE(run.memoryUse, limit);
    EXPECT_GT(run.mostHeld, limit * 3 / 4);
    EXPECT_LE(run.mostHeld, HeldBound(limit));
}

// collectgarbage keeps the options that collect or count, and none that stops the collector.
TEST(LuaMachineTest, TheCollectorCannotBeStopped)
{
    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create("local results = {}\n"
                                   "for _, option in ipairs({'stop', 'setpause', 'setstepmul', 'nonsense'}) do\n"
                                   "  local ok, message = pcall(collectgarbage, option, 1000)\n"
                                   "  results[#results + 1] = tostring(ok) .. ':' .. message\n"
                                   "end\n"
                                   "results[#results + 1] = type(collectgarbage('count')) .. collectgarbage() ..\n"
                                   "  collectgarbage('collect') .. collectgarbage('restart') .. type(collectgarbage('step'))\n"
                                   "return table.concat(results, '\\n')",
                                   machine, nullptr));
    std::string error;
    ASSERT_TRUE(machine->Execute(1, &error)) << error;
    EXPECT_EQ(std::string(lua_tostring(*machine, -1)),
              "false:bad argument #1 to '?' (invalid option 'stop')\n"
              "false:bad argument #1 to '?' (invalid option 'setpause')\n"
              "false:bad argument #1 to '?' (invalid option 'setstepmul')\n"
              "false:bad argument #1 to '?' (invalid option 'nonsense')\n"
              "number000boolean");
}

// Errors that Lua gives without a position, and error values that are not strings, name the
// script.
TEST(LuaMachineTest, ErrorsWithoutAPositionNameTheScript)
{
    struct Case {
        std::string script;
        const char * expected;
    };
    const Case cases[] = {
        {test::ReadCorpusFile("level_script/level-script-error-object-table.lua"),
         "levels.xml: mill/Intro: error object is a table value"},
        {"error(true)", "levels.xml: mill/Intro: error object is a boolean value"},
        {"error(print)", "levels.xml: mill/Intro: error object is a function value"},
        {"local function f() string.gsub('x', 'x', f) end f()", "levels.xml: mill/Intro: C stack overflow"},
        {"error('plain', 0)", "plain"},
    };
    for (const Case & c : cases) {
        RefCounterPtr<LuaMachine> machine;
        ASSERT_TRUE(LuaMachine::Create(c.script, machine, nullptr, "levels.xml: mill/Intro"));
        std::string error;
        EXPECT_FALSE(machine->Execute(0, &error)) << c.script;
        EXPECT_EQ(error, c.expected) << c.script;
    }
}

// Once the program is asked to end, a script that runs on without a turn of the game stops
// within a moment, far inside its count and time limits.
TEST(LuaMachineTest, AScriptStopsWhenTheProgramIsAskedToEnd)
{
    const PlatformServices::Entries saved = PlatformServices::Get();
    PlatformServices::Entries entries = saved;
    entries.isQuitRequested = [] { return true; };
    PlatformServices::Register(entries);
    const char * stopped = "the script was stopped because the game is ending";
    ExpectLimitErrors(
        {
            {"while true do end", stopped},
            {"while true do collectgarbage('collect') end", stopped},
            {test::ReadCorpusFile("level_script/level-script-short-coroutines.lua"), stopped},
        },
        [](LuaMachine & machine) {
            machine.SetInstructionLimit(1LL << 60);
            machine.SetTimeLimit(3600.0);
        });
    PlatformServices::Register(saved);
}

// print and the engine's trace write at most the trace limit between two turns of the game,
// cutting the text that passes it with a note.
TEST(LuaMachineTest, TraceOutputIsBoundedBetweenTurns)
{
    RefCounterPtr<LuaMachine> machine;
    ASSERT_TRUE(LuaMachine::Create("print(1, nil, true, 'x')\n"
                                   "for i = 1, 1000 do print(string.rep('x', 100), i) end\n"
                                   "turn() print('after the turn')",
                                   machine, nullptr));
    machine->RegisterFunction("turn", ScriptSignature({}), [](lua_State * state, const ScriptArguments &) {
        LuaMachine::StartNewTurn(state);
        return 0;
    });
    ::testing::internal::CaptureStdout();
    std::string error;
    const bool done = machine->Execute(0, &error);
    const std::string output = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(done) << error;
    EXPECT_EQ(output.rfind("1\tnil\ttrue\tx\n", 0), 0u) << output.substr(0, 100);
    const std::size_t note = output.find("[trace cut");
    ASSERT_NE(note, std::string::npos);
    EXPECT_EQ(output.find("[trace cut", note + 1), std::string::npos);
    EXPECT_LT(output.size(), LuaMachine::c_TraceLimit + 200);
    EXPECT_EQ(output.substr(output.size() - 15), "after the turn\n");
}

// Everything the pipe holds now, read without waiting.
std::string DrainPipe(int reader)
{
    std::string text;
    char buffer[4096];
    pollfd input{reader, POLLIN, 0};
    while (poll(&input, 1, 0) == 1 && (input.revents & POLLIN) != 0) {
        const ssize_t size = read(reader, buffer, sizeof(buffer));
        if (size <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(size));
    }
    return text;
}

// A reader that does not read (the standard output a full pipe) holds no script: trace
// output that the pipe cannot take is dropped, and the next line that finds room is
// preceded by a note of how much went.
TEST(LuaMachineTest, TraceIntoAFullPipeDropsRatherThanWaits)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    ASSERT_EQ(dup2(ends[1], STDOUT_FILENO), STDOUT_FILENO);
    // Filled while it does not block, then left blocking as a slow reader's pipe would be.
    const int flags = fcntl(ends[1], F_GETFL);
    fcntl(ends[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'f');
    while (write(ends[1], block.data(), block.size()) > 0) {
    }
    fcntl(ends[1], F_SETFL, flags);

    const auto run = [](const char * script) {
        RefCounterPtr<LuaMachine> machine;
        std::string error;
        return LuaMachine::Create(script, machine, &error) && machine->Execute(0, &error);
    };
    auto full = std::async(std::launch::async, run, "for i = 1, 100 do print(string.rep('x', 100)) end");
    const bool ended = full.wait_for(std::chrono::duration<double>(test::HangGuardSeconds(10.0))) ==
                       std::future_status::ready;
    const std::string filler = DrainPipe(ends[0]);
    const bool done = full.get();
    const bool after = run("print('after')");
    const std::string output = DrainPipe(ends[0]);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(ends[0]);
    close(ends[1]);

    EXPECT_TRUE(ended) << "the script waited for the reader";
    EXPECT_TRUE(done);
    EXPECT_TRUE(after);
    EXPECT_EQ(filler.find('x'), std::string::npos) << "nothing was written into the full pipe";
    EXPECT_EQ(output, "[trace: 10100 bytes dropped: the output was not read in time]\nafter\n");
}

TEST(LuaSnippetTest, ExtractsNamedSnippets)
{
    struct Case {
        const char * script;
        const char * name;
        bool found;
        const char * snippet;
    };
    const Case cases[] = {
        {"--[[snippet Intro\r\nprint(1)\r\n]]", "Intro", true, "\nprint(1)\r\n"},
        {"--[[snippet Intro\nprint(1)\n]]", "Intro", true, "\nprint(1)\n"},
        {"--[[snippet Intro\nprint(1)\n]]", "Intr", false, ""},
        {"--[[snippet Intro\r\nprint(1)\r\n]]", "Other", false, ""},
        {"--[[snippet A\nx=1\n]]\n--[[snippet B\ty=2]]", "B", true, "\ty=2"},
        {"--[[snippet A\ns = [[inner]] .. [[two]]\n]] after ]]", "A", true, "\ns = [[inner]] .. [[two]]\n"},
        {"--[[snippet A\nno end", "A", true, "\nno end"},
        {"--[[snippet   \t\n  ", "", false, ""},
        {"--[[snippet   \t\n  ", "x", false, ""},
        {"--[[snippet Last", "Last", true, ""},
        {"--[[snippet intro\nx]]", "Intro", false, ""},
        {"print(1) --[[snippet  \n\n  Spaced x]]", "Spaced", true, " x"},
    };
    for (const Case & c : cases) {
        std::string snippet = "untouched";
        EXPECT_EQ(ExtractLuaSnippet(c.name, c.script, snippet), c.found) << c.script;
        EXPECT_EQ(snippet, c.found ? c.snippet : "untouched") << c.script;
    }
}

} // namespace
} // namespace zyn

