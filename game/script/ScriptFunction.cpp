#include "game/script/ScriptFunction.h"

#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/sound/CadiSoundEngine.h"
#include "engine/sound/GameSound.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptArguments.h"
#include "game/script/ScriptGlobals.h"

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
    const std::string event = arguments.CheckString(1);
    if (!arguments.Flag(2, false)) {
        return 0;
    }
    const zyn::GameContext & context = GetGameRunner(state).GetScreenManager().GetContext();
    if (context.HasSound()) {
        context.GetSound().CadiEngine().StartSound(event, false);
    }
    return 0;
}

} // namespace TarnelCore
