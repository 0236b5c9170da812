#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

struct lua_State;

namespace zyn {

class ScriptArguments;

// One argument of a host function as its registration declares it.
struct ScriptParameter {
    enum class e_Kind {
        // A string (or a number, which Lua turns into one) of at most maxBytes bytes.
        Text,
        // A string or number of any length, of which the function reads the first maxBytes
        // bytes only.
        CutText,
        // A number from lowest to highest; NaN and the infinities are refused.
        Number,
        // Any number, NaN and the infinities too: the function brings each to a sound value
        // itself.
        AnyNumber,
        // A number from lowest to highest, read as one (a string that reads as a number too),
        // or else a string of at most maxBytes bytes.
        TextOrNumber,
        // Any value: nil and false are false, anything else true.
        Flag,
    };
    e_Kind kind = e_Kind::Flag;
    bool optional = true;
    std::size_t maxBytes = 0;
    double lowest = 0.0;
    double highest = 0.0;

    bool IsText() const { return kind == e_Kind::Text || kind == e_Kind::CutText; }
    bool IsNumber() const { return kind == e_Kind::Number || kind == e_Kind::AnyNumber; }
};

// The parameters as declarations write them: ScriptParameters::Text(256), ...
namespace ScriptParameters {

ScriptParameter Text(std::size_t maxBytes);
ScriptParameter OptionalText(std::size_t maxBytes);
ScriptParameter CutText(std::size_t maxBytes);
ScriptParameter OptionalCutText(std::size_t maxBytes);
ScriptParameter Number(double lowest, double highest);
ScriptParameter OptionalNumber(double lowest, double highest);
ScriptParameter AnyNumber();
ScriptParameter OptionalAnyNumber();
ScriptParameter OptionalTextOrNumber(std::size_t maxBytes, double lowest, double highest);
ScriptParameter Flag();

} // namespace ScriptParameters

// What one host function accepts: its parameters in order, the last of which may repeat.
// Every function offered to scripts has one (LuaMachine::PushFunction): the call is checked
// against it before the function runs, and the function reads its arguments only as the
// check read them (ScriptArguments), so that nothing a script passes reaches the engine
// unchecked, unbounded or read otherwise than declared.
class ScriptSignature {
public:
    ScriptSignature(std::initializer_list<ScriptParameter> parameters, int lastRepeats = 0);

    const std::vector<ScriptParameter> & GetParameters() const { return m_Parameters; }
    // How many arguments a call may pass that are not nil.
    int GetMaxCount() const;
    // The parameter of an argument position from 1 to GetMaxCount().
    const ScriptParameter & At(int position) const;

    // Checks the arguments on the state's stack for the function of the name; throws
    // LuaError with Lua's "bad argument" message otherwise. Returns the bytes that Read
    // copies of them.
    long long Check(lua_State * state, const char * function) const;
    // The arguments on the stack, which passed Check, as the declaration reads them.
    ScriptArguments Read(lua_State * state, const char * function) const;

private:
    std::vector<ScriptParameter> m_Parameters;
    int m_LastRepeats;
};

} // namespace zyn
