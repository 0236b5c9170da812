#pragma once

struct lua_State;

namespace zyn {

// string.format with the result of Lua 5.1's own, byte for byte. A format whose items are
// only "%d" and "%s", without flags, width or precision, on arguments that are plainly a
// number and a string, is written here: through the C library's sprintf, as Lua's own writes
// every item, such an item took most of the time of a short format. Any other format, and any
// argument that Lua's own would convert or refuse, goes to Lua's own function, kept beside
// this one. The bytes of the result are counted towards the limits of the state's LuaMachine:
// a result that the state already holds is not allocated again, so the allocator does not see
// the work of making it.
class LuaFormat {
public:
    // Replaces string.format of the state.
    static void Register(lua_State * state);
};

} // namespace zyn
