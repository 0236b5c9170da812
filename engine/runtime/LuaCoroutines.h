#pragma once

struct lua_State;

namespace zyn {

// coroutine.resume and the functions of coroutine.wrap as the coroutine library's, which tell
// the ScriptClock the thread that runs from the resume until it yields or ends, so that its
// interrupts reach the coroutine, and raise a stop of the state's scripts in the resumer, so
// that a coroutine that catches it cannot hand control back to a resumer that goes on.
class LuaCoroutines {
public:
    // Puts them in the coroutine table of the state.
    static void Register(lua_State * state);

private:
    static int ResumeCoroutine(lua_State * state);
    static int CallWrapped(lua_State * state);
    static int WrapCoroutine(lua_State * state);
    // Resumes the thread with arguments values from the state's stack; answers the count of
    // results moved onto the stack, or -1 with the error message there.
    static int Resume(lua_State * state, lua_State * thread, int arguments);
};

} // namespace zyn
