/*
 * Wraps a host function so that each call checks its Lua arguments against the declared signature,
 * charges the bytes that the check reports to the state's script budget while the call runs, then
 * reads the arguments and runs the function. PushUnbudgeted keeps such a wrapper in a userdata
 * that a __gc metatable destroys, and pushes a C closure over it. That closure runs the call
 * through HostCallFailure::CallCaught and turns a caught failure into a Lua error only after the
 * C++ objects have gone.
 */
#include "engine/runtime/HostFunctionGate.h"

#include "engine/runtime/HostCallFailure.h"
#include "engine/runtime/LuaError.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/ScriptBudget.h"

#include <lua5.1/lua.hpp>

#include <new>
#include <utility>

namespace zyn {
namespace {

using Gated = std::function<int(lua_State *)>;

const char c_UnbudgetedMetatable[] = "zyn.UnbudgetedHostFunction";

// The copies of a call's arguments held in the budget's memory for as long as the call runs.
class ArgumentCopies {
public:
    ArgumentCopies(ScriptBudget * budget, long long bytes) : m_pBudget(budget), m_Bytes(bytes)
    {
        if (!m_pBudget) {
            return;
        }
        // A refusal stays marked in the budget: the script ends as on any other allocation
        // that it was refused, and pcall cannot hold it.
        if (!m_pBudget->MayGrow(m_Bytes)) {
            // The throw comes before AddMemory, and a throwing constructor runs no destructor, so
            // a refused call neither adds nor subtracts any bytes.
            throw LuaError(m_pBudget->MemoryMessage());
        }
        m_pBudget->AddMemory(m_Bytes);
    }
    ~ArgumentCopies()
    {
        if (m_pBudget) {
            // Gives back exactly the bytes the constructor added; as a local destroyed on
            // unwinding, it also runs when the host function throws.
            m_pBudget->AddMemory(-m_Bytes);
        }
    }
    ArgumentCopies(const ArgumentCopies &) = delete;
    ArgumentCopies & operator=(const ArgumentCopies &) = delete;

private:
    ScriptBudget * m_pBudget;
    long long m_Bytes;
};

ScriptBudget * BudgetOf(lua_State * state)
{
    LuaMachine * machine = LuaMachine::FromState(state);
    return machine ? &machine->GetBudget() : nullptr;
}

int CollectUnbudgeted(lua_State * state)
{
    // Lua frees userdata memory without running C++ destructors, so the std::function built by
    // placement new in PushUnbudgeted is destroyed here.
    static_cast<Gated *>(lua_touserdata(state, 1))->~Gated();
    return 0;
}

int CallUnbudgeted(lua_State * state)
{
    int results = 0;
    int argument = 0;
    const char * expectedType = "";
    {
        // The scope closes before luaL_typerror or lua_error, whose long jump would skip the
        // destructor of failure; the message is pushed inside because its storage belongs to
        // failure.
        HostCallFailure failure;
        if (HostCallFailure::CallCaught(state, results, failure)) {
            return results;
        }
        argument = failure.argument;
        expectedType = failure.expectedType;
        if (argument == 0) {
            lua_pushlstring(state, failure.message.data(), failure.message.size());
        }
    }
    if (argument != 0) {
        return luaL_typerror(state, argument, expectedType);
    }
    return lua_error(state);
}

} // namespace

Gated HostFunctionGate::Wrap(std::string name, ScriptSignature signature, HostFunction function)
{
    return [name = std::move(name), signature = std::move(signature),
            function = std::move(function)](lua_State * state) {
        // Checking comes first, so a wrong argument raises its error before the budget changes.
        const long long bytes = signature.Check(state, name.c_str());
        const ArgumentCopies copies(BudgetOf(state), bytes);
        return function(state, signature.Read(state, name.c_str()));
    };
}

void HostFunctionGate::PushUnbudgeted(lua_State * state, Gated gated)
{
    void * memory = lua_newuserdata(state, sizeof(Gated));
    new (memory) Gated(std::move(gated));
    // luaL_newmetatable returns 0 for a name that is already registered, so __gc is set once per
    // state; either way the metatable is left on the stack for lua_setmetatable.
    if (luaL_newmetatable(state, c_UnbudgetedMetatable)) {
        lua_pushcfunction(state, &CollectUnbudgeted);
        lua_setfield(state, -2, "__gc");
    }
    lua_setmetatable(state, -2);
    // The userdata becomes the closure's only upvalue, so it lives as long as the pushed function.
    lua_pushcclosure(state, &CallUnbudgeted, 1);
}

} // namespace zyn
