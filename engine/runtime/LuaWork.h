#pragma once

#include <cstddef>

struct lua_State;

namespace zyn {

// The work of a library call that the count hook does not see (bytes scanned, compared or
// copied, steps of matching, elements moved), counted through LuaMachine::CheckLimits as
// instructions, so that one call over a big text or table costs what it does towards the
// instruction limit, and the clock's interrupt (a passed time limit, the end of the game) is
// taken while it runs rather than at its end. The meter gathers small amounts and hands them
// on in batches. It holds nothing to destroy, since Lua errors leave the library functions by
// longjmp.
class LuaWork {
public:
    // Units of work that count as one instruction: a pass over memory or a step of matching
    // is far cheaper than an instruction of the interpreter, so that a linear call over a
    // text of tens of megabytes stays well within the instruction limit.
    static constexpr long long c_UnitsPerInstruction = 16;
    // Units gathered between two checks.
    static constexpr long long c_Batch = 1 << 16;
    // Units that a call may leave uncounted: far less than a call of the interpreter costs.
    static constexpr long long c_Residue = 1 << 10;

    explicit LuaWork(lua_State * state) : m_State(state) {}

    void Add(long long units)
    {
        m_Pending += units;
        if (m_Pending >= c_Batch) {
            Flush();
        }
    }
    void Add(std::size_t units) { Add(static_cast<long long>(units)); }
    // Counts what has gathered, to the last whole instruction, and checks the limits.
    void Flush();
    // At the end of a call: counts what has gathered when it is worth a check, so that many
    // small calls do not each pay for a check, nor many calls each just short of a batch go
    // uncounted.
    void Settle()
    {
        if (m_Pending >= c_Residue) {
            Flush();
        }
    }

    // Counts the units of one step at once and checks the limits.
    static void Count(lua_State * state, long long units);
    // The same for the work of a call that is often small: below the residue it is worth
    // less than the check, and the count hook sees the instructions that make such calls.
    static void CountUnlessSmall(lua_State * state, long long units)
    {
        if (units >= c_Residue) {
            Count(state, units);
        }
    }

private:
    lua_State * m_State;
    long long m_Pending = 0;
};

} // namespace zyn
