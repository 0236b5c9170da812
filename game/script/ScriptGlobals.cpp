#include "game/script/ScriptGlobals.h"

#include "engine/runtime/LuaError.h"

#include <lua5.1/lua.hpp>

namespace TarnelCore {
namespace {

const char c_RunnerGlobal[] = "GameRunnerPtr";
const char c_ScriptGlobal[] = "GameScriptPtr";
// The registry keeps what the runner set, out of the scripts' reach.
const char c_RunnerKey[] = "TarnelCore.GameRunnerPtr";
const char c_ScriptKey[] = "TarnelCore.GameScriptPtr";

// Raw reads and writes: a metamethod that the script set on its globals must not run in the
// game's code.
void * ReadField(lua_State * state, int table, const char * name)
{
    lua_pushstring(state, name);
    lua_rawget(state, table);
    void * pointer = lua_islightuserdata(state, -1) ? lua_touserdata(state, -1) : nullptr;
    lua_pop(state, 1);
    return pointer;
}

// A script may overwrite the global with anything, the other pointer included: only the
// value that the runner set is taken.
void * ReadPointer(lua_State * state, const char * name, const char * key, const char * missing)
{
    void * pointer = ReadField(state, LUA_GLOBALSINDEX, name);
    if (!pointer || pointer != ReadField(state, LUA_REGISTRYINDEX, key)) {
        throw zyn::LuaError(missing);
    }
    return pointer;
}

void SetPointer(lua_State * state, const char * name, const char * key, void * pointer)
{
    lua_pushstring(state, name);
    lua_pushlightuserdata(state, pointer);
    lua_rawset(state, LUA_GLOBALSINDEX);
    lua_pushstring(state, key);
    lua_pushlightuserdata(state, pointer);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

} // namespace

void SetScriptGlobals(lua_State * state, GameScriptHost * host, GameScript * script)
{
    SetPointer(state, c_RunnerGlobal, c_RunnerKey, host);
    SetPointer(state, c_ScriptGlobal, c_ScriptKey, script);
}

GameScriptHost & GetGameRunner(lua_State * state)
{
    return *static_cast<GameScriptHost *>(ReadPointer(state, c_RunnerGlobal, c_RunnerKey, "GameRunnerPtr was not set."));
}

GameScript & GetGameScript(lua_State * state)
{
    return *static_cast<GameScript *>(ReadPointer(state, c_ScriptGlobal, c_ScriptKey, "GameScriptPtr was not set."));
}

} // namespace TarnelCore
