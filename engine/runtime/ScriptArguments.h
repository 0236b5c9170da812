#pragma once

#include "engine/runtime/ScriptSignature.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zyn {

// The arguments of one call of a host function as its declaration (ScriptSignature) checked
// and read them: texts cut to their size, numbers within their range. The function reads
// them only here and only as declared: reading a position as what its parameter does not say
// (a text as a number, a flag as a text, a position beyond the declaration) throws Exception,
// so that the declaration and the reading cannot disagree unnoticed.
class ScriptArguments {
public:
    struct Value {
        ScriptParameter parameter;
        // Within the call's arguments (nil included).
        bool passed = false;
        // Holds a value other than nil.
        bool given = false;
        bool isNumber = false;
        bool flag = false;
        double number = 0.0;
        std::string text;
    };

    // The values of the declared positions and of those of the call that repeat the last
    // parameter; positions up to maxCount beyond them repeat it unpassed.
    ScriptArguments(std::string function, std::vector<Value> values, int count, int maxCount);

    // How many arguments the call passed, nils included.
    int Count() const { return m_Count; }
    // Whether the position holds a value other than nil.
    bool IsGiven(int position) const;
    // Whether a text-or-number position holds a number.
    bool IsNumber(int position) const;

    // A text position's text (a number given there in Lua's writing of it).
    std::string CheckString(int position) const;
    // The same, but no more than its first limit bytes.
    std::string CutString(int position, std::size_t limit) const;
    // The fallback when the position holds nothing or nil.
    std::string OptionalString(int position, const std::string & fallback) const;

    double CheckNumber(int position) const;
    float CheckFloat(int position) const { return static_cast<float>(CheckNumber(position)); }
    // The fallback when the position holds nothing or nil.
    double OptionalNumber(int position, double fallback) const;
    // A frame number: a required number, or the fallback when optional and not given. Values
    // beyond the int range go to its ends and NaN to the fallback, so that no conversion is
    // undefined.
    int FrameNumber(int position, int fallback, bool optional) const;

    // A flag position: the fallback when the call passed nothing there; false for nil and
    // false, else true.
    bool Flag(int position, bool fallback) const;

private:
    // The value of a declared position that is read as one of the kinds.
    const Value & At(int position, std::initializer_list<ScriptParameter::e_Kind> kinds, const char * as) const;

    std::string m_Function;
    std::vector<Value> m_Values;
    int m_Count;
    int m_MaxCount;
    // A position that repeats the last parameter and that the call did not pass.
    Value m_Unpassed;
};

} // namespace zyn
