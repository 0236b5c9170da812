#include "engine/runtime/LuaCoroutines.h"

#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/LuaStackBound.h"
#include "engine/runtime/ScriptClock.h"

#include <lua5.1/lua.hpp>

namespace zyn {
namespace {

const char * const c_CoroutineStates[] = {"running", "suspended", "normal", "dead"};
enum { Running, Suspended, Normal, Dead };

// What coroutine.status tells of the thread, seen from the state.
int CoroutineState(lua_State * state, lua_State * thread)
{
    if (state == thread) {
        return Running;
    }
    switch (lua_status(thread)) {
    case LUA_YIELD: return Suspended;
    case 0: {
        lua_Debug frame;
        if (lua_getstack(thread, 0, &frame) > 0) {
            return Normal;
        }
        return lua_gettop(thread) == 0 ? Dead : Suspended;
    }
    default: return Dead;
    }
}

} // namespace

int LuaCoroutines::Resume(lua_State * state, lua_State * thread, int arguments)
{
    // A coroutine runs on the resumer's C stack, and no coroutine of a stopped script starts.
    LuaStackBound::Check(state);
    LuaMachine::RaiseIfStopped(state);
    const int status = CoroutineState(state, thread);
    if (!lua_checkstack(thread, arguments)) {
        luaL_error(state, "too many arguments to resume");
    }
    if (status != Suspended) {
        lua_pushfstring(state, "cannot resume %s coroutine", c_CoroutineStates[status]);
        return -1;
    }
    lua_xmove(state, thread, arguments);
    lua_setlevel(state, thread);
    // The clock interrupts the thread that runs: the coroutine from now until it yields.
    ScriptClock & clock = ScriptClock::Instance();
    lua_State * const resumer = clock.SetRunning(thread);
    const int result = lua_resume(thread, arguments);
    clock.SetRunning(resumer);
    if (result != 0 && result != LUA_YIELD) {
        // A coroutine that was stopped ends with the stop's error (the error comes again at
        // each of its instructions, and pcall and xpcall raise it again): the resumer does not
        // go on. One that yields or returns ran no instruction since any stop: a stop set while
        // it runs interrupts it at its next instruction, call or return, and a time limit that
        // passes meanwhile moves to the resumer with the running thread.
        LuaMachine::RaiseIfStopped(state);
        lua_xmove(thread, state, 1);
        return -1;
    }
    const int results = lua_gettop(thread);
    if (!lua_checkstack(state, results + 1)) {
        luaL_error(state, "too many results to resume");
    }
    lua_xmove(thread, state, results);
    return results;
}

int LuaCoroutines::ResumeCoroutine(lua_State * state)
{
    lua_State * thread = lua_tothread(state, 1);
    luaL_argcheck(state, thread, 1, "coroutine expected");
    const int results = Resume(state, thread, lua_gettop(state) - 1);
    lua_pushboolean(state, results >= 0);
    lua_insert(state, results >= 0 ? -(results + 1) : -2);
    return results >= 0 ? results + 1 : 2;
}

int LuaCoroutines::CallWrapped(lua_State * state)
{
    lua_State * thread = lua_tothread(state, lua_upvalueindex(1));
    const int results = Resume(state, thread, lua_gettop(state));
    if (results >= 0) {
        return results;
    }
    if (lua_isstring(state, -1)) {
        luaL_where(state, 1);
        lua_insert(state, -2);
        lua_concat(state, 2);
    }
    return lua_error(state);
}

int LuaCoroutines::WrapCoroutine(lua_State * state)
{
    lua_State * thread = lua_newthread(state);
    luaL_argcheck(state, lua_isfunction(state, 1) && !lua_iscfunction(state, 1), 1, "Lua function expected");
    lua_pushvalue(state, 1);
    lua_xmove(state, thread, 1);
    lua_pushcclosure(state, &CallWrapped, 1);
    return 1;
}

void LuaCoroutines::Register(lua_State * state)
{
    static const luaL_Reg c_Functions[] = {{"resume", &ResumeCoroutine}, {"wrap", &WrapCoroutine}};
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_COLIBNAME);
    for (const luaL_Reg & function : c_Functions) {
        lua_pushcfunction(state, function.func);
        lua_setfield(state, -2, function.name);
    }
    lua_pop(state, 1);
}

} // namespace zyn
