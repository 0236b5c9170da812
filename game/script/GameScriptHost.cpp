/*
 * Caps how many waited operations scripts may list on the host at once, refusing any past the
 * limit with a Lua error.
 */
#include "game/script/GameScriptHost.h"

#include "engine/runtime/LuaError.h"
#include "game/flow/GameWaitedOp.h"

#include <string>

namespace TarnelCore {

void GameScriptHost::AddWaitedOp(const zyn::RefCounterPtr<GameWaitedOp> & op)
{
    // At c_WaitedOpLimit already listed, the next call throws before ListWaitedOp, so nothing is
    // added.
    if (GetWaitedOpCount() >= c_WaitedOpLimit) {
        throw zyn::LuaError("the game keeps no more than " + std::to_string(c_WaitedOpLimit) +
                            " waited operations at once");
    }
    ListWaitedOp(op);
}

} // namespace TarnelCore
