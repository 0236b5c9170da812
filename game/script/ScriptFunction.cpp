/*
 * Provides script functions for replay. Two are waits that count a checkpoint on the game script,
 * and one forwards an analytics event only when asked.
 */
#include "game/script/ScriptFunction.h"

#include "engine/runtime/ScriptArguments.h"
#include "game/script/GameScript.h"
#include "game/script/ScriptGlobals.h"
#include "game/script/SoundScriptFunctions.h"

namespace TarnelCore {
namespace {

int ReplayCountedWait(lua_State * state, const zyn::ScriptArguments & arguments, int flagPosition)
{
    // An absent flag means count; nil or false skip the checkpoint.
    if (arguments.Flag(flagPosition, true)) {
        GetGameScript(state).CountCheckpoint(state);
    }
    return 0;
}

} // namespace

int ScriptFunction::NoEffect(lua_State * /*state*/, const zyn::ScriptArguments & /*arguments*/)
{
    return 0;
}

int ReplayWaitOp(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return ReplayCountedWait(state, arguments, 1);
}

int ReplayWait(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return ReplayCountedWait(state, arguments, 2);
}

int ReplayCadiEvent(lua_State * state, const zyn::ScriptArguments & arguments)
{
    // The event name is checked even when the flag is off, so a wrong type still raises an error.
    // Its value is discarded.
    arguments.CheckString(1);
    return arguments.Flag(2, false) ? ScriptFunctions::CadiEvent(state, arguments) : 0;
}

} // namespace TarnelCore
