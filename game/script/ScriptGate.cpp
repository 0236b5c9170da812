#include "game/script/ScriptGate.h"

#include "engine/runtime/LuaMachine.h"
#include "game/script/ScriptGlobals.h"

#include <lua5.1/lua.hpp>

#include <utility>

namespace TarnelCore {

void ScriptGate::Register(lua_State * state, const char * name, const zyn::ScriptSignature & signature, e_Needs needs,
                          zyn::HostFunction function)
{
    if (needs == e_Needs::Runner) {
        function = [function = std::move(function)](lua_State * called, const zyn::ScriptArguments & arguments) {
            GetGameRunner(called);
            return function(called, arguments);
        };
    }
    zyn::LuaMachine::PushFunction(state, name, signature, std::move(function));
    // A host program's own state has no budget for the protected assignment of the engine's.
    if (zyn::LuaMachine::FromState(state)) {
        zyn::LuaMachine::SetGlobal(state, name);
    } else {
        lua_setglobal(state, name);
    }
}

} // namespace TarnelCore
