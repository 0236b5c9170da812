#include "engine/runtime/Exception.h"
#include "engine/runtime/LuaMachine.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <string>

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
        {"error({})", "(error object is not a string)"},
        {"error(nil)", "(error object is not a string)"},
        {"error()", "(error object is not a string)"},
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
    machine->RegisterFunction("fail", [&calls](lua_State * state) -> int {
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
    machine->RegisterFunction("twice", [](lua_State * state) {
        lua_pushinteger(state, 2 * lua_tointeger(state, 1));
        return 1;
    });
    machine->RegisterFunction("nested", [self](lua_State * state) {
        std::string error = "untouched";
        lua_pushboolean(state, self->IsExecuting() && !self->Execute(0, &error) && error == "untouched");
        return 1;
    });
    ASSERT_TRUE(machine->Execute(2, nullptr));
    EXPECT_EQ(lua_tointeger(*machine, -2), 42);
    EXPECT_TRUE(lua_toboolean(*machine, -1));
}

// A quit raised by a function ends the script and reaches the caller as the quit itself,
// even when the script tried to catch it.
TEST(LuaMachineTest, QuitCrossesTheScript)
{
    for (const char * script : {"quit()\nreached = true", "pcall(quit)\nreached = true"}) {
        RefCounterPtr<LuaMachine> machine;
        ASSERT_TRUE(LuaMachine::Create(script, machine, nullptr));
        machine->RegisterFunction("quit", [](lua_State *) -> int { throw impl::QuitException(); });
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
// anew, and a call made into the state while its script waits counts on its own.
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
        machine->RegisterFunction("idle", [](lua_State *) { return 0; });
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
    machine->RegisterFunction("turn", [](lua_State * state) {
        LuaMachine::ResetInstructionCount(state);
        return 0;
    });
    std::string error;
    ASSERT_TRUE(machine->Execute(1, &error)) << error;
    EXPECT_STREQ(lua_tostring(*machine, -1), "done");
    EXPECT_EQ(machine->GetInstructionLimit(), 20000);
    machine->SetInstructionLimit(0);
    EXPECT_EQ(machine->GetInstructionLimit(), 1) << "the limit cannot be switched off";

    // Hooks called while the script waits, without a turn of the game: each counts on its
    // own, and the script's count goes on where it was (8000 + 8000 pass, 12000 + 12000 not).
    for (const int loop : {8000, 12000}) {
        const std::string body = "for i = 1, " + std::to_string(loop) + " do end ";
        ASSERT_TRUE(LuaMachine::Create("function hook() for i = 1, 15000 do end end\n" + body + "hooks()\n" + body +
                                           "return 'done'",
                                       machine, nullptr, "hooks"));
        machine->SetInstructionLimit(20000);
        LuaMachine * self = machine.Get();
        machine->RegisterFunction("hooks", [self](lua_State * state) {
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
        EXPECT_EQ(machine->Execute(1, &error), loop == 8000) << loop;
        if (loop == 12000) {
            EXPECT_EQ(error, "hooks:3" + tail);
        }
    }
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
