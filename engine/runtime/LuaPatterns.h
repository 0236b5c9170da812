#pragma once

struct lua_State;

namespace zyn {

// The pattern functions of Lua 5.1's string library (find, match, gmatch, gsub), with the
// same patterns and results, under a budget: a call stops with an error after c_StepLimit
// steps of matching or patterns nested deeper than c_DepthLimit, and asks LuaMachine's
// limits as it goes, so that a pattern that backtracks cannot hold the game. A plain find
// takes time linear in the text.
class LuaPatterns {
public:
    static constexpr long long c_StepLimit = 10000000;
    static constexpr int c_DepthLimit = 200;

    // Replaces the functions of the state's string table.
    static void Register(lua_State * state);
};

} // namespace zyn
