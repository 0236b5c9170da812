#pragma once

#include <string>

struct lua_State;

namespace zyn {

// Why a function that Lua called failed: the message, or for a wrong argument its position
// and the expected type, which Lua turns into its own message. Lua raises errors with
// longjmp, which must not pass a C++ frame that is being unwound: the failure is taken out of
// the exception first and raised once the call's scope has ended.
struct HostCallFailure {
    std::string message;
    int argument = 0;
    const char * expectedType = "";
    // The function threw impl::QuitException: the game is ending.
    bool quit = false;

    // Runs the std::function<int(lua_State *)> that the C closure holds as its first upvalue
    // with every C++ exception caught; false with the failure when one was.
    static bool CallCaught(lua_State * state, int & results, HostCallFailure & failure);
};

} // namespace zyn
