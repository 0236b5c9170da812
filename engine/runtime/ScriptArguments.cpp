/*
 * Reads one call's arguments, each read going through At. At checks that the position is declared
 * and that its parameter's kind is one the reader accepts. Positions beyond the stored values, up
 * to maxCount, share m_Unpassed, which copies the last parameter with nothing passed, so optional
 * reads there yield their fallbacks.
 */
#include "engine/runtime/ScriptArguments.h"

#include "engine/runtime/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zyn {
namespace {

using e_Kind = ScriptParameter::e_Kind;

} // namespace

ScriptArguments::ScriptArguments(std::string function, std::vector<Value> values, int count, int maxCount)
    : m_Function(std::move(function)), m_Values(std::move(values)), m_Count(count), m_MaxCount(maxCount)
{
    // With no values there is no last parameter to repeat, and At then treats every position as
    // undeclared.
    if (!m_Values.empty()) {
        m_Unpassed.parameter = m_Values.back().parameter;
    }
}

bool ScriptArguments::IsGiven(int position) const
{
    return At(position, {e_Kind::Text, e_Kind::CutText, e_Kind::Number, e_Kind::AnyNumber, e_Kind::TextOrNumber,
                         e_Kind::Flag},
              "any value")
        .given;
}

bool ScriptArguments::IsNumber(int position) const
{
    return At(position, {e_Kind::TextOrNumber}, "a text or a number").isNumber;
}

std::string ScriptArguments::CheckString(int position) const
{
    // npos as the limit makes substr keep the whole text.
    return CutString(position, std::string::npos);
}

std::string ScriptArguments::CutString(int position, std::size_t limit) const
{
    const Value & value = At(position, {e_Kind::Text, e_Kind::CutText, e_Kind::TextOrNumber}, "a text");
    if (value.isNumber) {
        throw Exception(m_Function + " reads the number of argument " + std::to_string(position) + " as a text");
    }
    return value.text.substr(0, limit);
}

std::string ScriptArguments::OptionalString(int position, const std::string & fallback) const
{
    return IsGiven(position) ? CheckString(position) : fallback;
}

double ScriptArguments::CheckNumber(int position) const
{
    const Value & value = At(position, {e_Kind::Number, e_Kind::AnyNumber, e_Kind::TextOrNumber}, "a number");
    // A position without a value passes this check and returns whatever number its Value holds.
    if (value.given && !value.isNumber) {
        throw Exception(m_Function + " reads the text of argument " + std::to_string(position) + " as a number");
    }
    return value.number;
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
    // Clamping in double before the cast keeps it defined: 3e10 becomes 2147483647, -1e12 becomes
    // -2147483648, and 12.9 is cut to 12.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(frame, lowest, highest));
}

bool ScriptArguments::Flag(int position, bool fallback) const
{
    const Value & value = At(position, {e_Kind::Flag}, "a flag");
    // This tests passed, not given, so an explicit nil reads as the Value's flag rather than the
    // fallback.
    return value.passed ? value.flag : fallback;
}

const ScriptArguments::Value & ScriptArguments::At(int position, std::initializer_list<e_Kind> kinds,
                                                   const char * as) const
{
    // Positions count from 1: position 1 is m_Values[0], and 0 or below is never declared.
    const bool stored = position >= 1 && static_cast<std::size_t>(position) <= m_Values.size();
    const bool declared = stored || (position >= 1 && position <= m_MaxCount && !m_Values.empty());
    const Value & value = stored ? m_Values[position - 1] : m_Unpassed;
    if (!declared || std::find(kinds.begin(), kinds.end(), value.parameter.kind) == kinds.end()) {
        throw Exception(m_Function + " reads argument " + std::to_string(position) + " as " + as +
                        ", which its declaration does not say");
    }
    return value;
}

} // namespace zyn
