#include "game/script/ScriptGate.h"

#include "engine/runtime/LuaError.h"
#include "engine/runtime/ScriptBudget.h"
#include "game/script/ScriptGlobals.h"

#include <lua5.1/lua.hpp>

#include <string>
#include <utility>

namespace TarnelCore {
namespace {

// The copies of a call's arguments held in the budget's memory for as long as the call runs.
class ArgumentCopies {
public:
    ArgumentCopies(zyn::ScriptBudget & budget, long long bytes) : m_Budget(budget), m_Bytes(bytes)
    {
        // A refusal stays marked in the budget: the script ends as on any other allocation
        // that it was refused, and pcall cannot hold it.
        if (!m_Budget.MayGrow(m_Bytes)) {
            throw zyn::LuaError(m_Budget.MemoryMessage());
        }
        m_Budget.AddMemory(m_Bytes);
    }
    ~ArgumentCopies() { m_Budget.AddMemory(-m_Bytes); }
    ArgumentCopies(const ArgumentCopies &) = delete;
    ArgumentCopies & operator=(const ArgumentCopies &) = delete;

private:
    zyn::ScriptBudget & m_Budget;
    long long m_Bytes;
};

} // namespace

void ScriptGate::RequireEngineState(lua_State * state)
{
    if (!zyn::LuaMachine::FromState(state)) {
        luaL_error(state, "the game's script functions need a Lua state that the game made");
    }
}

void ScriptGate::Register(lua_State * state, const char * name, const ScriptSignature & signature, e_Needs needs,
                          zyn::LuaFunction function)
{
    zyn::LuaMachine::PushFunction(state, [name, signature, needs, function = std::move(function)](lua_State * called) {
        if (needs == e_Needs::Runner) {
            GetGameRunner(called);
        }
        const long long bytes = signature.Check(called, name);
        const ArgumentCopies copies(zyn::LuaMachine::FromState(called)->GetBudget(), bytes);
        return function(called);
    });
    zyn::LuaMachine::SetGlobal(state, name);
}

} // namespace TarnelCore
