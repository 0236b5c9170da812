#include "game/script/ScriptWait.h"

#include "engine/graphics/timing/RendererClock.h"
#include "engine/runtime/LuaError.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/ScriptLogShare.h"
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

void BreakScriptIfGameEnded(lua_State * state, const GameScriptHost & host)
{
    if (!host.GetScreenManager().GetContext().IsGameLoopRunning()) {
        // The game is ending: a script that catches the break must not run on.
        zyn::LuaMachine::StopScripts(state);
        throw zyn::LuaError(GameScript::c_ScriptBreak);
    }
}

// One pass of the game screen's loop for a waiting script, which the caller follows with
// its break rule. The game takes its turn, so the script's instruction count starts anew:
// waiting never counts against its limit, nor what the game logs of its own meanwhile
// against the level's log share.
void RunGameTurn(lua_State * state, GameScriptHost & host, double timeLimit)
{
    BreakScriptIfLoopEnded(state, host);
    zyn::LuaMachine::BeginWait(state);
    {
        const zyn::ScriptLogShare::GameTurn turn;
        host.RunGameScreenLoop(timeLimit);
    }
    zyn::LuaMachine::StartNewTurn(state);
}

} // namespace

void BreakScriptIfLoopEnded(lua_State * state, const GameScriptHost & host)
{
    BreakScriptIfGameEnded(state, host);
    GameScript & script = GetGameScript(state);
    // The level script waits under the hooks, and its story goes on before the level's end.
    if (script.IsHookRunning() && script.GetLevelEnd() == GameScript::e_LevelEnd::Held) {
        throw zyn::LuaError(GameScript::c_ScriptBreak);
    }
    const int result = host.GetLoopController().GetLoopResult();
    if (result != LoopNone && result != LoopContinue) {
        script.TellStoryCut(state);
        throw zyn::LuaError(GameScript::c_ScriptBreak);
    }
}

void ScriptWait(lua_State * state, const std::string & name, bool countsAsCheckpoint)
{
    GameScriptHost & host = GetGameRunner(state);
    while (IsPending(host, name)) {
        RunGameTurn(state, host, 0.0);
        // The location loop may end in the pass in which what this script waits for comes
        // to an end: the last object's hook waits, and the player leaves through the pause
        // menu meanwhile. What this script waited for is over all the same: it goes on with
        // what follows, once, and only its next wait or modal step breaks.
        if (IsPending(host, name)) {
            BreakScriptIfLoopEnded(state, host);
        } else {
            BreakScriptIfGameEnded(state, host);
        }
    }
    if (countsAsCheckpoint) {
        GetGameScript(state).CountCheckpoint(state);
    }
}

void ScriptWaitTime(lua_State * state, double seconds)
{
    GameScriptHost & host = GetGameRunner(state);
    const zyn::RendererClock & clock = host.GetGameClock();
    double remaining = seconds;
    while (remaining > 0.0) {
        const double start = clock.GetTime();
        RunGameTurn(state, host, remaining);
        BreakScriptIfLoopEnded(state, host);
        remaining -= clock.GetTime() - start;
    }
}

} // namespace TarnelCore
