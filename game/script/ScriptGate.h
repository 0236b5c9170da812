#pragma once

#include "engine/runtime/LuaMachine.h"
#include "game/script/ScriptSignature.h"

struct lua_State;

namespace TarnelCore {

// The one way in which the game's functions become globals of a script. Every call passes
// the function's declaration (ScriptSignature) before the function runs: a wrong argument is
// Lua's "bad argument" error naming the function, and the bytes the function may copy of its
// arguments count against the memory of the state's budget while it runs.
class ScriptGate {
public:
    enum class e_Needs {
        Nothing,
        // The function reaches the game: it reads the runner's global before its arguments,
        // so that in a state that the runner did not prepare every one fails alike.
        Runner,
    };

    // Raises a Lua error, before anything else happens, when the engine did not make the
    // state: a host program's own state has no budget that its functions could spend from.
    static void RequireEngineState(lua_State * state);

    // Makes the function the global name of a state that the engine made.
    static void Register(lua_State * state, const char * name, const ScriptSignature & signature, e_Needs needs,
                         zyn::LuaFunction function);
};

} // namespace TarnelCore
