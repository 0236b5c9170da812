/*
 * Implements the ScriptArguments readers over the Lua stack of the running function. Each reader
 * reads one stack position, converts it by Lua 5.1's rules, and throws zyn::LuaError when a
 * required value has the wrong type. The optional readers fall back on absent or nil values,
 * except Flag, which falls back only when the value is absent.
 */
#include "game/script/ScriptArguments.h"

#include "engine/runtime/LuaError.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace TarnelCore {

std::string ScriptArguments::CheckString(int position) const
{
    return CutString(position, std::string::npos);
}

std::string ScriptArguments::CutString(int position, std::size_t limit) const
{
    std::size_t size = 0;
    // lua_tolstring also accepts numbers and converts them in place on the stack, so a number read
    // here is a string at that position afterwards.
    const char * text = lua_tolstring(m_State, position, &size);
    if (!text) {
        throw zyn::LuaError::WrongArgumentType(position, "string");
    }
    // npos keeps the whole string, while a limit of 4 turns "abcdef" into "abcd".
    return std::string(text, std::min(size, limit));
}

double ScriptArguments::CheckNumber(int position) const
{
    // lua_isnumber also accepts numeric strings, so "12" reads as 12.
    if (!lua_isnumber(m_State, position)) {
        throw zyn::LuaError::WrongArgumentType(position, "number");
    }
    return lua_tonumber(m_State, position);
}

bool ScriptArguments::IsGiven(int position) const
{
    return !lua_isnoneornil(m_State, position);
}

std::string ScriptArguments::OptionalString(int position, const std::string & fallback) const
{
    return IsGiven(position) ? CheckString(position) : fallback;
}

bool ScriptArguments::Flag(int position, bool fallback) const
{
    if (lua_isnone(m_State, position)) {
        return fallback;
    }
    return lua_toboolean(m_State, position) != 0;
}

double ScriptArguments::OptionalNumber(int position, double fallback) const
{
    return IsGiven(position) ? CheckNumber(position) : fallback;
}

int ScriptArguments::FrameNumber(int position, int fallback, bool optional) const
{
    const double frame = optional ? OptionalNumber(position, fallback) : CheckNumber(position);
    if (std::isnan(frame)) {
        return fallback;
    }
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Values outside the int range are clamped first, so 1e12 gives the int maximum. The cast then
    // truncates toward zero: 3.7 gives 3 and -3.7 gives -3.
    return static_cast<int>(std::clamp(frame, lowest, highest));
}

int ScriptArguments::Count() const
{
    // Returns the number of values on the function's stack, which is its argument count.
    return lua_gettop(m_State);
}

} // namespace TarnelCore
