#pragma once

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
// leaves the event as it was. A hook that stops because the scripts' budget is spent is taken
// out of its state's globals. The stack is as before once the call object goes.
class ScriptHookCall {
public:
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
    // not be made or failed. Throws zyn::impl::QuitException when the hook asked to quit.
    bool Call(int results);
    // The one result by Lua's truthiness.
    bool ResultFlag() const;
    // The one result when it is a string or a number, else "".
    std::string ResultText() const;

private:
    zyn::LuaMachine & m_Machine;
    lua_State * m_State;
    const char * m_Name;
    int m_Top;
    bool m_Ready = false;
};

// Calls the hook with the arguments and no result; false when it was not called or failed.
template <class... Args>
bool CallScriptHook(zyn::LuaMachine & machine, const char * name, const Args &... arguments)
{
    ScriptHookCall call(machine, name, static_cast<int>(sizeof...(Args)));
    if (!call.IsReady()) {
        return false;
    }
    (call.Push(arguments), ...);
    return call.Call(0);
}

} // namespace TarnelCore
