#include "game/script/ScriptFunction.h"

#include "game/script/GameScript.h"
#include "game/script/ScriptArguments.h"
#include "game/script/ScriptGlobals.h"
#include "game/script/SoundScriptFunctions.h"

namespace TarnelCore {
namespace {

int ReplayCountedWait(lua_State * state, int flagPosition)
{
    if (ScriptArguments(state).Flag(flagPosition, true)) {
        GetGameScript(state).CountCheckpoint(state);
    }
    return 0;
}

} // namespace

int ScriptFunction::NoEffect(lua_State * /*state*/)
{
    return 0;
}

int ReplayWaitOp(lua_State * state)
{
    return ReplayCountedWait(state, 1);
}

int ReplayWait(lua_State * state)
{
    return ReplayCountedWait(state, 2);
}

int ReplayCadiEvent(lua_State * state)
{
    const ScriptArguments arguments(state);
    arguments.CheckString(1);
    return arguments.Flag(2, false) ? ScriptFunctions::CadiEvent(state) : 0;
}

} // namespace TarnelCore
