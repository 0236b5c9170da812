#pragma once

#include <cstddef>

struct lua_State;

namespace zyn {

// The bound of the C stack that script code nests on. Every way by which a call enters script
// code again from C (a host function and the state it calls, a hook the game calls, gsub's
// replacement function, a sort comparator, print's tostring, pcall, xpcall, resume, wrap,
// loadstring's compiler) first measures the stack left on its thread: below the reserve, the
// call is the script's error at its line instead of a crash. So the depth of nested states,
// and of calls within them, is what the stack can hold, whatever each level keeps on it.
//
// The reserve covers what may follow one check before the next: Lua's own nesting of C calls
// that passes none of the checks (metamethods called by the interpreter, tostring's __tostring,
// foreach), at most Lua's 200 C levels of a state, the largest frame that a library function
// keeps while it calls back (gsub's buffer, 8 KB), raising the error, and the game's loop that
// runs while a host function waits. The figures are measured by LuaMachine's tests.
class LuaStackBound {
public:
    static constexpr std::size_t c_Reserve = 1 << 20;

    // Bytes of the calling thread's stack between the caller's frame and the stack's end.
    static std::size_t Left();
    static bool HasRoom() { return Left() >= c_Reserve; }
    // For the C functions of a state: raises the script's error, at the position of the
    // calling script, when the stack left is below the reserve. Lua errors leave by longjmp:
    // no frame with an object to destroy may lie between here and the script.
    static void Check(lua_State * state);
    // The error's text, without a position.
    static const char c_Message[];
};

} // namespace zyn
