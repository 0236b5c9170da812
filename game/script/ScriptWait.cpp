#include "game/script/ScriptWait.h"

#include "engine/graphics/timing/RendererClock.h"
#include "engine/runtime/LuaError.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "game/flow/GameScreenLoopController.h"
#include "game/flow/GameState.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptGlobals.h"

namespace TarnelCore {
namespace {

bool IsPending(const GameScriptHost & host, const std::string & name)
{
    return host.HasWaitedOp(name) || host.GetGameState().IsCheatToolActive();
}

} // namespace

void BreakScriptIfLoopEnded(const GameScriptHost & host)
{
    const int result = host.GetLoopController().GetLoopResult();
    if (!host.GetScreenManager().GetContext().IsGameLoopRunning() || (result != 0 && result != 1)) {
        throw zyn::LuaError(GameScript::c_ScriptBreak);
    }
}

void ScriptWait(lua_State * state, const std::string & name, bool countsAsCheckpoint)
{
    GameScriptHost & host = GetGameRunner(state);
    while (IsPending(host, name)) {
        BreakScriptIfLoopEnded(host);
        host.RunGameScreenLoop(0.0);
        BreakScriptIfLoopEnded(host);
    }
    if (countsAsCheckpoint) {
        GetGameScript(state).CountCheckpoint(state);
    }
}

void ScriptWaitTime(GameScriptHost & host, double seconds)
{
    const zyn::RendererClock & clock = host.GetGameClock();
    double remaining = seconds;
    while (remaining > 0.0) {
        BreakScriptIfLoopEnded(host);
        const double start = clock.GetTime();
        host.RunGameScreenLoop(remaining);
        BreakScriptIfLoopEnded(host);
        remaining -= clock.GetTime() - start;
    }
}

} // namespace TarnelCore
