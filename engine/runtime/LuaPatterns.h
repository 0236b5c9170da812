#pragma once

struct lua_State;

namespace zyn {

// The pattern functions of Lua 5.1's string library (find, match, gmatch, gsub), with the
// same patterns and results. Their work (steps of matching, characters of classes and texts
// scanned, bytes copied into captures and replacements) counts towards the limits of the
// state's LuaMachine as it goes, so that neither a pattern that backtracks nor one long scan
// can hold the game; patterns nested deeper than c_DepthLimit stop with an error. A plain find
// takes time linear in the text.
class LuaPatterns {
public:
    static constexpr int c_DepthLimit = 200;

    // Replaces the functions of the state's string table.
    static void Register(lua_State * state);
};

} // namespace zyn
