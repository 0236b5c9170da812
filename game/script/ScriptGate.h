#pragma once

#include "engine/runtime/HostFunctionGate.h"
#include "engine/runtime/ScriptSignature.h"

struct lua_State;

namespace TarnelCore {

// The one way in which the game's functions become globals of a script. Every call passes
// the function's declaration (zyn::ScriptSignature) through the engine's gate before the
// function runs (zyn::HostFunctionGate), and the function reads the arguments as the gate
// read them.
class ScriptGate {
public:
    enum class e_Needs {
        Nothing,
        // The function reaches the game: it reads the runner's global first, so that in a
        // state that the runner did not prepare every one fails alike.
        Runner,
    };

    // Makes the function the global name of the state, the engine's or a host program's own.
    static void Register(lua_State * state, const char * name, const zyn::ScriptSignature & signature, e_Needs needs,
                         zyn::HostFunction function);
};

} // namespace TarnelCore
