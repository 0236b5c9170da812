#pragma once

#include "engine/runtime/ScriptLogShare.h"

#include <string>

struct lua_State;

namespace zyn {
class LuaMachine;
}

namespace TarnelCore {

// One call of a global Lua function that the game calls on an event: a hook, or a function
// that a script calls in a snippet. A state without the function is skipped; so is a state
// without room on its stack for the arguments, and a call that raises an error counts as no
// call at all: both are written to the debug log, naming the state, so that a broken hook
// leaves the event as it was. The states of a level spend one budget of instructions and
// memory and time together, and only the ones that spend most pay: a call that finds the
// budget already spent is refused without running, for its caller to make again in a later
// frame; a state that the budget stopped for its share has its next call stopped and named; a
// hook that stops because its state was stopped is taken out of its state's globals and named.
// The stack is as before once the call object goes.
class ScriptHookCall {
public:
    enum class e_Result { Done, Failed, Refused };

    // Pushes the function when the state has it and room for it with its arguments.
    ScriptHookCall(zyn::LuaMachine & machine, const char * name, int argumentCount);
    ~ScriptHookCall();
    ScriptHookCall(const ScriptHookCall &) = delete;
    ScriptHookCall & operator=(const ScriptHookCall &) = delete;

    bool IsReady() const { return m_Ready; }

    void Push(const std::string & text) const;
    void Push(const char * text) const { Push(std::string(text)); }
    void Push(double number) const;
    void Push(int number) const { Push(static_cast<double>(number)); }
    void Push(bool flag) const;

    // Calls with the pushed arguments and results values (0 or 1); false when the call could
    // not be made, was refused or failed. Throws zyn::impl::QuitException when the hook asked
    // to quit.
    bool Call(int results);
    e_Result GetResult() const { return m_Result; }
    // The one result by Lua's truthiness.
    bool ResultFlag() const;
    // The one result when it is a string or a number, else "".
    std::string ResultText() const;

    // How many states have been named for spending the budget so far, and the last of them:
    // a caller that notes the count before its calls learns whether its own state was named.
    static unsigned GetSpendersNamed() { return s_SpendersNamed; }
    static bool WasNamedSince(unsigned spendersNamed, const zyn::LuaMachine & machine);

private:
    // The call ended because the budget stopped this state for its share.
    void BudgetSpent(const std::string & function, const std::string & error);

    static unsigned s_SpendersNamed;
    static const zyn::LuaMachine * s_LastSpender;

    // What the call and the lines about it log counts against its level's share.
    const zyn::ScriptLogShare::Cause m_Cause;
    zyn::LuaMachine & m_Machine;
    lua_State * m_State;
    const char * m_Name;
    int m_Top;
    bool m_Ready = false;
    e_Result m_Result = e_Result::Failed;
};

// Calls the hook with the arguments and no result: Failed also when the state has no such
// hook.
template <class... Args>
ScriptHookCall::e_Result CallScriptHook(zyn::LuaMachine & machine, const char * name, const Args &... arguments)
{
    ScriptHookCall call(machine, name, static_cast<int>(sizeof...(Args)));
    if (!call.IsReady()) {
        return ScriptHookCall::e_Result::Failed;
    }
    (call.Push(arguments), ...);
    call.Call(0);
    return call.GetResult();
}

} // namespace TarnelCore
