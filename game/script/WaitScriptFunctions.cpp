/*
 * Lua-callable waits built on ScriptWait and ScriptWaitTime. WaitState adds a state-polling
 * operation and then waits for it by name, and WaitTime lets game time pass under an optional
 * input block. Each wait counts a checkpoint only when it returns normally, so a broken wait
 * throws past the checkpoint.
 */
#include "game/script/WaitScriptFunctions.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/runtime/ScriptArguments.h"
#include "game/flow/GameScreenLoopController.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptGlobals.h"
#include "game/script/ScriptWait.h"
#include "game/script/StateFlagWaitedOp.h"

#include <string>

namespace TarnelCore::ScriptFunctions {
namespace {

const char c_WaitBlock[] = "wait";

// The location screen's "wait" input block for the time of a wait, lifted also when the wait
// is broken, so that the player's input is never left blocked.
class WaitInputBlock {
public:
    // A null screen or a false block holds no screen, so the destructor lifts only a block that
    // this object set.
    WaitInputBlock(LocationScreen * screen, bool block) : m_pScreen(block ? screen : nullptr)
    {
        if (m_pScreen) {
            m_pScreen->SetInputBlocked(true, c_WaitBlock);
        }
    }
    ~WaitInputBlock()
    {
        if (m_pScreen) {
            m_pScreen->SetInputBlocked(false, c_WaitBlock);
        }
    }
    WaitInputBlock(const WaitInputBlock &) = delete;
    WaitInputBlock & operator=(const WaitInputBlock &) = delete;

private:
    zyn::ScreenRefCounterPtr<LocationScreen> m_pScreen;
};

} // namespace

int WaitOp(lua_State * state, const zyn::ScriptArguments & arguments)
{
    // The empty name waits for every waited operation, and the checkpoint defaults to true.
    ScriptWait(state, std::string(), arguments.Flag(1, true));
    return 0;
}

int WaitOneOp(lua_State * state, const zyn::ScriptArguments & arguments)
{
    ScriptWait(state, arguments.CheckString(1), arguments.Flag(2, true));
    return 0;
}

int CancelWaitedOp(lua_State * state, const zyn::ScriptArguments & arguments)
{
    GetGameRunner(state).CancelWaitedOps(arguments.CheckString(1));
    return 0;
}

int WaitState(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string name = arguments.CheckString(1);
    GameScriptHost & host = GetGameRunner(state);
    // The operation is added before the wait, so the first IsPending check already finds it under
    // the name passed to ScriptWait, which is also its GetName.
    host.AddWaitedOp(zyn::RefCounterPtr<GameWaitedOp>(new StateFlagWaitedOp(host.GetGameState(), name)));
    ScriptWait(state, name, arguments.Flag(2, true));
    return 0;
}

int WaitTime(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const double seconds = arguments.CheckNumber(1);
    const bool countsAsCheckpoint = arguments.Flag(2, true);
    GameScriptHost & host = GetGameRunner(state);
    {
        // The scope ends the block before the checkpoint and the loop reset, so input is free
        // again when they run.
        const WaitInputBlock block(host.GetLocationScreen(), arguments.Flag(3, false));
        ScriptWaitTime(state, seconds);
    }
    if (countsAsCheckpoint) {
        GetGameScript(state).CountCheckpoint(state);
    }
    // This is reached only when the wait was not broken. Setting the result back to LoopNone
    // clears the result that BreakScriptIfLoopEnded would read at the next wait.
    host.GetLoopController().EndLoop(LoopNone, std::string());
    return 0;
}

} // namespace TarnelCore::ScriptFunctions
