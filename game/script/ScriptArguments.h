#pragma once

#include <cstddef>
#include <string>

struct lua_State;

namespace TarnelCore {

// Reads the arguments of a script function by the conventions of the script layer. A wrong
// argument throws zyn::LuaError, which the Lua host raises as Lua's own "bad argument" error.
class ScriptArguments {
public:
    explicit ScriptArguments(lua_State * state) : m_State(state) {}

    // A string, or a number turned into one.
    std::string CheckString(int position) const;
    // The same, but no more than its first limit bytes.
    std::string CutString(int position, std::size_t limit) const;
    double CheckNumber(int position) const;
    float CheckFloat(int position) const { return static_cast<float>(CheckNumber(position)); }
    // The fallback when the position holds nothing or nil; otherwise a required number.
    double OptionalNumber(int position, double fallback) const;
    // A frame number: a required number, or the fallback when optional and not given. Values beyond
    // the int range go to its ends and NaN to the fallback, so that no conversion is undefined.
    int FrameNumber(int position, int fallback, bool optional) const;
    // Whether the position holds a value other than nil.
    bool IsGiven(int position) const;
    // The fallback when the position holds nothing or nil; otherwise a required string.
    std::string OptionalString(int position, const std::string & fallback) const;
    // The fallback when the position holds nothing; false for nil and false, else true.
    bool Flag(int position, bool fallback) const;
    int Count() const;

private:
    lua_State * m_State;
};

} // namespace TarnelCore
