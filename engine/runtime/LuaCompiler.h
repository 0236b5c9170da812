#pragma once

#include <cstddef>

struct lua_State;

namespace zyn {

// Compiles Lua source text within bounds on the compiler's work. Lua 5.1's code generator
// walks a list of jumps for every 'and' and 'or' of one expression, every 'elseif' of one
// 'if' and every 'break' of one loop, so that its time grows with the square of their
// number; a cheap linear scan of the text refuses, before it is compiled, a text longer than
// c_SizeLimit and one with more than c_ChainLimit of them in one such place, with an error
// placed like the compiler's own. The compiler reads the text in pieces and looks at the
// script clock between them, so that no compile holds the game beyond the scripts' time.
class LuaCompiler {
public:
    static constexpr std::size_t c_SizeLimit = 1 << 20;
    static constexpr long long c_ChainLimit = 500;

    // luaL_loadbuffer within the bounds: 0 with the compiled function pushed, else
    // LUA_ERRSYNTAX or LUA_ERRMEM with the message pushed, or LUA_ERRRUN with the error of a
    // passed limit or of the game's end, which the clock's interrupt raised while the text
    // was compiled (LuaMachine::CheckLimits): the state's own, for a state of a LuaMachine
    // alone. work, when given, receives the compiler's work in units of LuaWork: the text's
    // length and the jumps it walks.
    static int Load(lua_State * state, const char * text, std::size_t size, const char * chunk,
                    long long * work = nullptr);
};

} // namespace zyn
