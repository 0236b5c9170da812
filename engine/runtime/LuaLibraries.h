#pragma once

struct lua_State;

namespace zyn {

// The libraries that a LuaMachine's scripts get: Lua's base, table, string and math libraries
// without what reaches files, programs or the interpreter's insides; the functions whose one
// call may do much work count it towards the instruction limit (LuaWork) or are the engine's
// own (LuaPatterns, LuaSort), coroutines tell the clock which thread runs (LuaCoroutines),
// print traces through the machine's bounded output, and xpcall and collectgarbage hold
// nothing that would escape the limits.
class LuaLibraries {
public:
    static void Open(lua_State * state);
};

} // namespace zyn
