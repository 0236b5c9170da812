#include "game/script/ScriptHookCall.h"

#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/LuaMachine.h"
#include "game/script/GameScript.h"

#include <lua5.1/lua.hpp>

namespace TarnelCore {

ScriptHookCall::ScriptHookCall(zyn::LuaMachine & machine, const char * name, int argumentCount)
    : m_Cause(GameScript::LevelName(machine)), m_Machine(machine), m_State(machine), m_Name(name),
      m_Top(lua_gettop(m_State))
{
    // The function and its arguments, and one slot to spare for the result. A state that
    // waits inside a C function has only the little room that Lua guarantees it.
    if (!lua_checkstack(m_State, argumentCount + 2)) {
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Error, std::string("Script function '") + name +
                                                               "' skipped: no room for its arguments on the Lua stack.");
        return;
    }
    // A raw lookup: a metamethod of the globals table is script code, which must not run
    // outside a protected call.
    lua_pushstring(m_State, name);
    lua_rawget(m_State, LUA_GLOBALSINDEX);
    m_Ready = !lua_isnil(m_State, -1);
}

ScriptHookCall::~ScriptHookCall()
{
    lua_settop(m_State, m_Top);
}

void ScriptHookCall::Push(const std::string & text) const
{
    lua_pushlstring(m_State, text.data(), text.size());
}

void ScriptHookCall::Push(double number) const
{
    lua_pushnumber(m_State, number);
}

void ScriptHookCall::Push(bool flag) const
{
    lua_pushboolean(m_State, flag ? 1 : 0);
}

unsigned ScriptHookCall::s_SpendersNamed = 0;
const zyn::LuaMachine * ScriptHookCall::s_LastSpender = nullptr;

bool ScriptHookCall::Call(int results)
{
    if (!m_Ready) {
        return false;
    }
    m_Ready = false;
    // The budget is spent already, by other states or an earlier call: this call has done
    // nothing wrong and comes again once the game has shown a frame. A state that was stopped
    // for its share is another matter, often stopped while another ran or at a frame's end:
    // the machine stops and names the call that meets it.
    const zyn::ScriptBudget & budget = m_Machine.GetBudget();
    if (!budget.IsStoppedForItsShare(&m_Machine) && !budget.SpentBeforeCall(&m_Machine).empty()) {
        m_Result = e_Result::Refused;
        return false;
    }
    std::string error;
    if (m_Machine.Call(lua_gettop(m_State) - m_Top - 1, results, &error)) {
        m_Result = e_Result::Done;
        return true;
    }
    m_Result = e_Result::Failed;
    const std::string function = std::string("Script function '") + m_Name + "' of " + m_Machine.GetName();
    if (m_Machine.WasStoppedByLimit()) {
        BudgetSpent(function, error);
        return false;
    }
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Error, function + " failed: " + error);
    return false;
}

void ScriptHookCall::BudgetSpent(const std::string & function, const std::string & error)
{
    ++s_SpendersNamed;
    s_LastSpender = &m_Machine;
    // A hook that used up the budget would spend it again at each event.
    lua_pushstring(m_State, m_Name);
    lua_pushnil(m_State);
    lua_rawset(m_State, LUA_GLOBALSINDEX);
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Error, function + " stopped and removed: " + error);
}

bool ScriptHookCall::WasNamedSince(unsigned spendersNamed, const zyn::LuaMachine & machine)
{
    return s_SpendersNamed != spendersNamed && s_LastSpender == &machine;
}

bool ScriptHookCall::ResultFlag() const
{
    return lua_toboolean(m_State, -1) != 0;
}

std::string ScriptHookCall::ResultText() const
{
    if (lua_type(m_State, -1) != LUA_TSTRING && lua_type(m_State, -1) != LUA_TNUMBER) {
        return std::string();
    }
    size_t size = 0;
    const char * text = lua_tolstring(m_State, -1, &size);
    return std::string(text, size);
}

} // namespace TarnelCore
