#include "engine/runtime/Exception.h"
#include "engine/runtime/LuaMachine.h"

#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <cstdio>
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
    char folder[] = "/tmp/velmo-luac-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/?";
    std::ofstream(path, std::ios::binary) << script;
    std::string output = RunCommand(std::string("cd ") + folder + " && luac5.1 -p '?' 2>&1");
    std::remove(path.c_str());
    rmdir(folder);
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
