#include "game/script/ScriptGlobals.h"

#include "engine/runtime/LuaError.h"

#include <lua5.1/lua.hpp>

namespace TarnelCore {
namespace {

const char c_RunnerGlobal[] = "GameRunnerPtr";
const char c_ScriptGlobal[] = "GameScriptPtr";

void * ReadPointer(lua_State * state, const char * name, const char * missing)
{
    lua_getfield(state, LUA_GLOBALSINDEX, name);
    void * pointer = lua_islightuserdata(state, -1) ? lua_touserdata(state, -1) : nullptr;
    lua_pop(state, 1);
    if (!pointer) {
        throw zyn::LuaError(missing);
    }
    return pointer;
}

} // namespace

void SetScriptGlobals(lua_State * state, GameScriptHost * host, GameScript * script)
{
    lua_pushlightuserdata(state, host);
    lua_setfield(state, LUA_GLOBALSINDEX, c_RunnerGlobal);
    lua_pushlightuserdata(state, script);
    lua_setfield(state, LUA_GLOBALSINDEX, c_ScriptGlobal);
}

GameScriptHost & GetGameRunner(lua_State * state)
{
    return *static_cast<GameScriptHost *>(ReadPointer(state, c_RunnerGlobal, "GameRunnerPtr was not set."));
}

GameScript & GetGameScript(lua_State * state)
{
    return *static_cast<GameScript *>(ReadPointer(state, c_ScriptGlobal, "GameScriptPtr was not set."));
}

} // namespace TarnelCore
