#include "engine/runtime/LuaMachine.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/LuaError.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <new>
#include <utility>

namespace zyn {
namespace {

const char c_ChunkName[] = "?";
const char c_FunctionMetatable[] = "zyn.LuaFunction";
const char c_NotAStringMessage[] = "(error object is not a string)";
const char c_NothingToCallMessage[] = "attempt to call a nil value";
// Registry field set when a function of the running script threw impl::QuitException.
const char c_QuitRequestedKey[] = "zyn.QuitRequested";
// Registry field holding the machine of the state, for the count hook.
const char c_MachineKey[] = "zyn.LuaMachine";
// Instructions between two calls of the count hook.
constexpr int c_CountInterval = 1000;

// The base library's loaders that read files (dofile, loadfile) or take a reader function
// (load) go; loadstring stays for source text. Precompiled chunks are refused because Lua
// 5.1 runs their bytecode unchecked, which lets a script read and write the interpreter's
// memory.
int LoadSourceText(lua_State * state)
{
    size_t size = 0;
    const char * text = luaL_checklstring(state, 1, &size);
    const char * name = luaL_optstring(state, 2, text);
    if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushnil(state);
        lua_pushliteral(state, "precompiled chunks are not accepted");
        return 2;
    }
    if (luaL_loadbuffer(state, text, size, name) != 0) {
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    return 1;
}

// xpcall, with the handler called once the failed call has unwound. Lua runs a handler at the
// point of the error with the count hook off, where a handler that loops could never be
// stopped; without the debug library a handler has nothing to see there anyway.
int CallWithHandler(lua_State * state)
{
    luaL_checkany(state, 2);
    lua_settop(state, 2);
    lua_insert(state, 1);
    if (lua_pcall(state, 0, LUA_MULTRET, 0) == 0) {
        lua_pushboolean(state, 1);
        lua_replace(state, 1);
        return lua_gettop(state);
    }
    lua_pushboolean(state, 0);
    lua_insert(state, 1);
    lua_call(state, 1, 1);
    return 2;
}

int CollectFunction(lua_State * state)
{
    static_cast<LuaFunction *>(lua_touserdata(state, 1))->~LuaFunction();
    return 0;
}

// Why a function failed: the message, or for a wrong argument its position and the expected
// type, which Lua turns into its own message.
struct CallFailure {
    std::string message;
    int argument = 0;
    const char * expectedType = "";
    bool quit = false;
};

// Runs the function with every C++ exception caught; false with the failure when one was.
bool CallCaught(lua_State * state, int & results, CallFailure & failure)
{
    auto & function = *static_cast<LuaFunction *>(lua_touserdata(state, lua_upvalueindex(1)));
    try {
        results = function(state);
        return true;
    } catch (const impl::QuitException &) {
        failure.quit = true;
        failure.message = "Quit requested.";
    } catch (const Exception & e) {
        failure.message = e.GetErrorMessage();
    } catch (const LuaError & e) {
        failure.message = e.what();
        failure.argument = e.GetArgumentPosition();
        failure.expectedType = e.GetExpectedType();
    } catch (const std::exception & e) {
        failure.message = e.what();
    }
    return false;
}

// Lua raises errors with longjmp, which must not pass a C++ frame that is being unwound or
// that holds objects to destroy: the error is raised only after the call's scope has ended.
int CallFunction(lua_State * state)
{
    int results = 0;
    int argument = 0;
    const char * expectedType = "";
    {
        CallFailure failure;
        if (CallCaught(state, results, failure)) {
            return results;
        }
        if (failure.quit) {
            lua_pushboolean(state, 1);
            lua_setfield(state, LUA_REGISTRYINDEX, c_QuitRequestedKey);
        }
        argument = failure.argument;
        expectedType = failure.expectedType;
        if (argument == 0) {
            lua_pushlstring(state, failure.message.data(), failure.message.size());
        }
    }
    // Lua names the function and the argument's actual type from the untouched stack.
    if (argument != 0) {
        return luaL_typerror(state, argument, expectedType);
    }
    return lua_error(state);
}

} // namespace

LuaMachine::LuaMachine() : m_State(luaL_newstate())
{
    if (!m_State) {
        throw Exception("Lua initialization failed.");
    }
    lua_gc(m_State, LUA_GCSTOP, 0);
    OpenLibraries();
    lua_gc(m_State, LUA_GCRESTART, 0);
    lua_pushlightuserdata(m_State, this);
    lua_setfield(m_State, LUA_REGISTRYINDEX, c_MachineKey);
    // Threads that the script makes inherit the hook.
    lua_sethook(m_State, &CountInstructions, LUA_MASKCOUNT, c_CountInterval);
}

void LuaMachine::OpenLibraries()
{
    static const luaL_Reg c_Libraries[] = {
        {"", luaopen_base},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
    };
    for (const luaL_Reg & library : c_Libraries) {
        lua_pushcfunction(m_State, library.func);
        lua_pushstring(m_State, library.name);
        lua_call(m_State, 1, 0);
    }
    // newproxy goes too: the __gc methods of its objects run with the count hook off.
    for (const char * name : {"dofile", "loadfile", "load", "newproxy"}) {
        lua_pushnil(m_State);
        lua_setglobal(m_State, name);
    }
    lua_pushcfunction(m_State, &LoadSourceText);
    lua_setglobal(m_State, "loadstring");
    lua_pushcfunction(m_State, &CallWithHandler);
    lua_setglobal(m_State, "xpcall");
}

LuaMachine::~LuaMachine()
{
    lua_close(m_State);
}

int LuaMachine::LoadScript(const std::string & script, const std::string & name)
{
    // Lua shows a chunk name that begins with "=" as it stands.
    const std::string chunk = name.empty() ? c_ChunkName : "=" + name;
    // Only source text: a precompiled chunk would run its bytecode unchecked.
    if (!script.empty() && script[0] == LUA_SIGNATURE[0]) {
        lua_pushfstring(m_State, "%s: precompiled chunks are not accepted", name.empty() ? c_ChunkName : name.c_str());
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(m_State, script.data(), script.size(), chunk.c_str());
}

bool LuaMachine::Create(const std::string & script, RefCounterPtr<LuaMachine> & out, std::string * error,
                        const std::string & name)
{
    RefCounterPtr<LuaMachine> machine(new LuaMachine());
    if (machine->LoadScript(script, name) != 0) {
        if (error) {
            *error = lua_tostring(machine->m_State, -1);
        }
        lua_pop(machine->m_State, 1);
        return false;
    }
    out = machine;
    return true;
}

bool LuaMachine::CheckSyntax(const std::string & script, std::string * error)
{
    RefCounterPtr<LuaMachine> machine;
    return Create(script, machine, error);
}

void LuaMachine::SetInstructionLimit(long long limit)
{
    m_InstructionLimit = std::max(limit, 1LL);
}

LuaMachine * LuaMachine::Find(lua_State * state)
{
    lua_getfield(state, LUA_REGISTRYINDEX, c_MachineKey);
    auto * machine = static_cast<LuaMachine *>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return machine;
}

void LuaMachine::ResetInstructionCount(lua_State * state)
{
    if (LuaMachine * machine = Find(state)) {
        machine->m_Instructions = 0;
    }
}

void LuaMachine::CountInstructions(lua_State * state, lua_Debug * where)
{
    LuaMachine * machine = Find(state);
    if (!machine) {
        return;
    }
    machine->m_Instructions += lua_gethookcount(state);
    if (machine->m_Instructions <= machine->m_InstructionLimit) {
        return;
    }
    // From here every instruction raises the error again, so that a script cannot catch it
    // with pcall and go on looping: it unwinds to the machine's caller.
    lua_sethook(state, &CountInstructions, LUA_MASKCOUNT, 1);
    lua_getinfo(state, "Sl", where);
    {
        const std::string message = std::string(where->short_src) + ":" + std::to_string(where->currentline) +
                                    ": the script ran " + std::to_string(machine->m_InstructionLimit) +
                                    " instructions without letting the game go on";
        lua_pushlstring(state, message.data(), message.size());
    }
    // Raised only after the message's scope has ended: lua_error leaves by longjmp.
    lua_error(state);
}

void LuaMachine::PushFunction(lua_State * state, LuaFunction function)
{
    void * memory = lua_newuserdata(state, sizeof(LuaFunction));
    new (memory) LuaFunction(std::move(function));
    if (luaL_newmetatable(state, c_FunctionMetatable)) {
        lua_pushcfunction(state, &CollectFunction);
        lua_setfield(state, -2, "__gc");
    }
    lua_setmetatable(state, -2);
    lua_pushcclosure(state, &CallFunction, 1);
}

void LuaMachine::RegisterFunction(const std::string & name, LuaFunction function)
{
    PushFunction(m_State, std::move(function));
    lua_setglobal(m_State, name.c_str());
}

bool LuaMachine::TakeQuitRequest()
{
    lua_getfield(m_State, LUA_REGISTRYINDEX, c_QuitRequestedKey);
    const bool requested = lua_toboolean(m_State, -1) != 0;
    lua_pop(m_State, 1);
    lua_pushnil(m_State);
    lua_setfield(m_State, LUA_REGISTRYINDEX, c_QuitRequestedKey);
    return requested;
}

bool LuaMachine::CallProtected(int arguments, int results, std::string & message)
{
    // A call made while the script waits (an event hook) counts on its own; the waiting
    // script's count goes on afterwards where it was.
    const long long outer = m_Instructions;
    m_Instructions = 0;
    const int status = lua_pcall(m_State, arguments, results, 0);
    m_Instructions = outer;
    lua_sethook(m_State, &CountInstructions, LUA_MASKCOUNT, c_CountInterval);
    if (status == 0) {
        return true;
    }
    // A script may raise any value; only strings and numbers have a text.
    const char * text = lua_isstring(m_State, -1) ? lua_tostring(m_State, -1) : nullptr;
    message = text ? text : c_NotAStringMessage;
    lua_pop(m_State, 1);
    return false;
}

void LuaMachine::FinishCall(bool done, const std::string & message, std::string * error)
{
    if (TakeQuitRequest()) {
        throw impl::QuitException();
    }
    if (!done && error) {
        *error = message;
    }
}

bool LuaMachine::Execute(int results, std::string * error)
{
    if (m_Executing) {
        return false;
    }
    // The script is consumed by its run; calling below an empty stack would corrupt the state.
    if (lua_gettop(m_State) == 0) {
        if (error) {
            *error = c_NothingToCallMessage;
        }
        return false;
    }
    m_Executing = true;
    std::string message;
    const bool done = CallProtected(0, results, message);
    m_Executing = false;
    FinishCall(done, message, error);
    return done;
}

bool LuaMachine::Call(int arguments, int results, std::string * error)
{
    std::string message;
    const bool done = CallProtected(arguments, results, message);
    FinishCall(done, message, error);
    return done;
}

namespace {

constexpr char c_SnippetMarker[] = "--[[snippet";
constexpr size_t c_SnippetMarkerSize = sizeof(c_SnippetMarker) - 1;
constexpr char c_Spacing[] = " \t\n";

// The end of a snippet's body: the "]]" that closes more long brackets than were opened
// after start, else the end of the text.
size_t FindSnippetEnd(const std::string & script, size_t start)
{
    int depth = 0;
    size_t i = start;
    while (i + 1 < script.size()) {
        if (script[i] == '[' && script[i + 1] == '[') {
            ++depth;
            i += 2;
        } else if (script[i] == ']' && script[i + 1] == ']') {
            if (depth == 0) {
                return i;
            }
            --depth;
            i += 2;
        } else {
            ++i;
        }
    }
    return script.size();
}

} // namespace

bool ExtractLuaSnippet(const std::string & name, const std::string & script, std::string & snippet)
{
    size_t marker = script.find(c_SnippetMarker);
    while (marker != std::string::npos) {
        const size_t nameStart = script.find_first_not_of(c_Spacing, marker + c_SnippetMarkerSize);
        if (nameStart == std::string::npos) {
            return false;
        }
        size_t nameEnd = script.find_first_of(c_Spacing, nameStart);
        if (nameEnd == std::string::npos) {
            nameEnd = script.size();
        }
        std::string token = script.substr(nameStart, nameEnd - nameStart);
        // A header line with a CR LF line end leaves the CR on the name.
        if (!token.empty() && token.back() == '\r') {
            token.pop_back();
        }
        if (token == name) {
            snippet = script.substr(nameEnd, FindSnippetEnd(script, nameEnd) - nameEnd);
            return true;
        }
        marker = script.find(c_SnippetMarker, nameStart + 1);
    }
    return false;
}

} // namespace zyn
