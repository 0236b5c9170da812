#pragma once

struct lua_State;

namespace zyn {

// table.sort as Lua 5.1's own (the same quicksort, so the same order of equal elements, the
// same calls of the order function and the same errors, "invalid order function for
// sorting" among them), with every comparison counted towards the limits of the state's
// LuaMachine: a comparison of two strings costs their length, and a sort that calls no Lua
// code is still stopped by the limits and a pending quit.
class LuaSort {
public:
    // Replaces table.sort of the state.
    static void Register(lua_State * state);
};

} // namespace zyn
