/*
 * Checks and reads the arguments of host functions against their declared parameters. The
 * ScriptParameters makers build each declaration. ScriptSignature::Check runs first on the Lua
 * stack: it refuses extra non-nil arguments, wrong types, numbers out of range and texts that are
 * too long, and it sums the bytes the call will copy. Read then turns the same stack into
 * ScriptArguments values, copying text only up to each parameter's maxBytes. Both map every
 * position past the declared list to the last parameter, which is how it repeats.
 */
#include "engine/runtime/ScriptSignature.h"

#include "engine/runtime/LuaError.h"
#include "engine/runtime/ScriptArguments.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace zyn {
namespace {

// Lua writes a number as text in at most this many bytes ("%.14g").
constexpr long long c_NumberTextBytes = 32;

// The 40-byte buffer holds any "%.14g" text, which c_NumberTextBytes puts at 32 bytes at most.
std::string NumberText(double value)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%.14g", value);
    return text;
}

// Lua's own wording, with the script's line in front as Lua's argument errors have it.
[[noreturn]] void Refuse(lua_State * state, int position, const char * function, const std::string & why)
{
    // Level 1 is the function that called the host function, so the message starts with its chunk
    // and line; the pushed text is popped before the throw, so the stack is left as the check
    // found it.
    luaL_where(state, 1);
    const std::string where = lua_tostring(state, -1);
    lua_pop(state, 1);
    throw LuaError(where + "bad argument #" + std::to_string(position) + " to '" + function + "' (" + why + ")");
}

// Reads only the length of a string: nothing of it is copied before it has passed.
long long CheckText(lua_State * state, int position, const ScriptParameter & parameter, const char * function)
{
    const int type = lua_type(state, position);
    // A number counts at the full width its text may take, since converting it could copy that
    // many bytes; its length is not checked against maxBytes.
    if (type == LUA_TNUMBER) {
        return c_NumberTextBytes;
    }
    if (type != LUA_TSTRING) {
        throw LuaError::WrongArgumentType(position, "string");
    }
    const std::size_t size = lua_objlen(state, position);
    // CutText is never refused for its length: only the bytes ReadValue keeps are counted, so 1000
    // bytes with maxBytes 256 count as 256.
    if (parameter.kind == ScriptParameter::e_Kind::CutText) {
        return static_cast<long long>(std::min(size, parameter.maxBytes));
    }
    if (size > parameter.maxBytes) {
        Refuse(state, position, function,
               "at most " + std::to_string(parameter.maxBytes) + " bytes expected, got " + std::to_string(size));
    }
    return static_cast<long long>(size);
}

void CheckNumber(lua_State * state, int position, const ScriptParameter & parameter, const char * function)
{
    // lua_isnumber is also true for a string that converts to a number, such as "12", which then
    // passes as that number.
    if (!lua_isnumber(state, position)) {
        throw LuaError::WrongArgumentType(position, "number");
    }
    if (parameter.kind == ScriptParameter::e_Kind::AnyNumber) {
        return;
    }
    // Against finite bounds the infinities fail too; a value equal to either bound passes.
    const double value = lua_tonumber(state, position);
    // Written so that NaN fails too.
    if (!(value >= parameter.lowest && value <= parameter.highest)) {
        Refuse(state, position, function,
               "number from " + NumberText(parameter.lowest) + " to " + NumberText(parameter.highest) +
                   " expected, got " + NumberText(value));
    }
}

// A number where the position reads as one, else a text.
long long CheckTextOrNumber(lua_State * state, int position, const ScriptParameter & parameter, const char * function)
{
    // A number costs no bytes, as ReadValue keeps it as a double; only the text branch counts
    // towards what Read copies.
    if (lua_isnumber(state, position)) {
        CheckNumber(state, position, parameter, function);
        return 0;
    }
    return CheckText(state, position, parameter, function);
}

// The value of a position that holds one, which passed the check of its parameter.
void ReadValue(lua_State * state, int position, ScriptArguments::Value & value)
{
    const ScriptParameter & parameter = value.parameter;
    // Flags were never checked: every value reads as Lua's truth of it, and nil and false give
    // false.
    if (parameter.kind == ScriptParameter::e_Kind::Flag) {
        value.flag = lua_toboolean(state, position) != 0;
        return;
    }
    const bool textOrNumber = parameter.kind == ScriptParameter::e_Kind::TextOrNumber;
    if (parameter.IsNumber() || (textOrNumber && lua_isnumber(state, position))) {
        value.isNumber = true;
        value.number = lua_tonumber(state, position);
        return;
    }
    std::size_t size = 0;
    // For a number passed to a text parameter, lua_tolstring turns the stack slot into its text;
    // the copy stops at maxBytes, which cuts CutText to its declared length.
    const char * text = lua_tolstring(state, position, &size);
    value.text.assign(text, std::min(size, parameter.maxBytes));
}

ScriptParameter MakeText(ScriptParameter::e_Kind kind, std::size_t maxBytes, bool optional)
{
    ScriptParameter parameter;
    parameter.kind = kind;
    parameter.maxBytes = maxBytes;
    parameter.optional = optional;
    return parameter;
}

ScriptParameter MakeNumber(ScriptParameter::e_Kind kind, double lowest, double highest, bool optional)
{
    ScriptParameter parameter;
    parameter.kind = kind;
    parameter.lowest = lowest;
    parameter.highest = highest;
    parameter.optional = optional;
    return parameter;
}

} // namespace

namespace ScriptParameters {

ScriptParameter Text(std::size_t maxBytes)
{
    return MakeText(ScriptParameter::e_Kind::Text, maxBytes, false);
}

ScriptParameter OptionalText(std::size_t maxBytes)
{
    return MakeText(ScriptParameter::e_Kind::Text, maxBytes, true);
}

ScriptParameter CutText(std::size_t maxBytes)
{
    return MakeText(ScriptParameter::e_Kind::CutText, maxBytes, false);
}

ScriptParameter OptionalCutText(std::size_t maxBytes)
{
    return MakeText(ScriptParameter::e_Kind::CutText, maxBytes, true);
}

ScriptParameter Number(double lowest, double highest)
{
    return MakeNumber(ScriptParameter::e_Kind::Number, lowest, highest, false);
}

ScriptParameter OptionalNumber(double lowest, double highest)
{
    return MakeNumber(ScriptParameter::e_Kind::Number, lowest, highest, true);
}

ScriptParameter AnyNumber()
{
    // These bounds are never compared: CheckNumber returns before its range test for AnyNumber.
    return MakeNumber(ScriptParameter::e_Kind::AnyNumber, -HUGE_VAL, HUGE_VAL, false);
}

ScriptParameter OptionalAnyNumber()
{
    return MakeNumber(ScriptParameter::e_Kind::AnyNumber, -HUGE_VAL, HUGE_VAL, true);
}

ScriptParameter OptionalTextOrNumber(std::size_t maxBytes, double lowest, double highest)
{
    ScriptParameter parameter = MakeNumber(ScriptParameter::e_Kind::TextOrNumber, lowest, highest, true);
    parameter.maxBytes = maxBytes;
    return parameter;
}

ScriptParameter Flag()
{
    return ScriptParameter();
}

} // namespace ScriptParameters

// With no parameters, no position may repeat: otherwise At would index an empty vector.
ScriptSignature::ScriptSignature(std::initializer_list<ScriptParameter> parameters, int lastRepeats)
    : m_Parameters(parameters), m_LastRepeats(m_Parameters.empty() ? 0 : lastRepeats)
{
}

int ScriptSignature::GetMaxCount() const
{
    // Two parameters whose last repeats three more times allow 2 + 3 = 5 arguments.
    return static_cast<int>(m_Parameters.size()) + m_LastRepeats;
}

const ScriptParameter & ScriptSignature::At(int position) const
{
    // Positions start at 1. Those past the list fall on the last parameter: with two parameters,
    // position 4 gives index 3, which is clamped to 1.
    const std::size_t index = static_cast<std::size_t>(position - 1);
    return m_Parameters[std::min(index, m_Parameters.size() - 1)];
}

long long ScriptSignature::Check(lua_State * state, const char * function) const
{
    const int count = lua_gettop(state);
    // Extra nils are what a call with trailing empty arguments passes; anything else beyond
    // the declaration is a mistake that would otherwise go unnoticed.
    for (int position = GetMaxCount() + 1; position <= count; ++position) {
        // Extra arguments are refused before any type is checked, so a call with too many
        // arguments gets this message first.
        if (!lua_isnil(state, position)) {
            Refuse(state, position, function, "at most " + std::to_string(GetMaxCount()) + " arguments expected");
        }
    }
    long long bytes = 0;
    for (int position = 1; position <= std::min(count, GetMaxCount()); ++position) {
        const ScriptParameter & parameter = At(position);
        // Flags, and nils in optional places, need no check and add no bytes.
        if (parameter.kind == ScriptParameter::e_Kind::Flag || (parameter.optional && lua_isnil(state, position))) {
            continue;
        }
        if (parameter.IsNumber()) {
            CheckNumber(state, position, parameter, function);
        } else if (parameter.kind == ScriptParameter::e_Kind::TextOrNumber) {
            bytes += CheckTextOrNumber(state, position, parameter, function);
        } else {
            bytes += CheckText(state, position, parameter, function);
        }
    }
    // A required argument that was left out is Lua's "got no value".
    for (int position = count + 1; position <= static_cast<int>(m_Parameters.size()); ++position) {
        const ScriptParameter & parameter = At(position);
        // Only declared parameters can be required, so repeats of the last one are never missing;
        // any kind that is not a number reports "string".
        if (!parameter.optional) {
            throw LuaError::WrongArgumentType(position, parameter.IsNumber() ? "number" : "string");
        }
    }
    return bytes;
}

ScriptArguments ScriptSignature::Read(lua_State * state, const char * function) const
{
    const int count = lua_gettop(state);
    std::vector<ScriptArguments::Value> values;
    // Every declared parameter gets a value even when it is not passed, plus the passed repeats up
    // to GetMaxCount. With two parameters and three repeats, seven arguments give five values and
    // one argument gives two.
    const int positions = std::max(std::min(count, GetMaxCount()), static_cast<int>(m_Parameters.size()));
    for (int position = 1; position <= positions; ++position) {
        ScriptArguments::Value value;
        value.parameter = At(position);
        // passed tells a trailing nil apart from an absent argument; given is false for both, and
        // only given values are read.
        value.passed = position <= count;
        value.given = !lua_isnoneornil(state, position);
        if (value.given) {
            ReadValue(state, position, value);
        }
        values.push_back(std::move(value));
    }
    return ScriptArguments(function, std::move(values), count, GetMaxCount());
}

} // namespace zyn
