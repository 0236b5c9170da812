#pragma once

#include "engine/runtime/ScriptArguments.h"
#include "engine/runtime/ScriptSignature.h"

#include <functional>
#include <string>

struct lua_State;

namespace zyn {

// A function that the engine offers to scripts, given its arguments as its declaration
// checked and read them. It may throw Exception or LuaError: the script then sees a Lua error
// with the message.
using HostFunction = std::function<int(lua_State *, const ScriptArguments &)>;

// The gate that every host function passes (LuaMachine::PushFunction): the call is checked
// against the function's declaration before the function runs, a wrong argument being Lua's
// "bad argument" error naming the function; the bytes that the function's arguments copy
// count against the memory of the state's budget while it runs, where the state has one.
class HostFunctionGate {
public:
    // The function behind its gate, for LuaMachine's function wrapper.
    static std::function<int(lua_State *)> Wrap(std::string name, ScriptSignature signature, HostFunction function);
    // Pushes the gated function for a state that the engine did not make, a host program's
    // own: it runs without a budget, with C++ exceptions kept on this side of Lua as they are
    // in the engine's states.
    static void PushUnbudgeted(lua_State * state, std::function<int(lua_State *)> gated);
};

} // namespace zyn
