#include "engine/runtime/LuaWork.h"

#include "engine/runtime/LuaMachine.h"

#include <algorithm>

namespace zyn {
namespace {

// More than any limit can allow, small enough that adding it to a count cannot overflow.
constexpr long long c_MostUnits = 1LL << 50;

} // namespace

void LuaWork::Flush()
{
    const long long instructions = m_Pending / c_UnitsPerInstruction;
    m_Pending %= c_UnitsPerInstruction;
    LuaMachine::CheckLimits(m_State, instructions);
}

void LuaWork::Count(lua_State * state, long long units)
{
    LuaMachine::CheckLimits(state, std::min(units, c_MostUnits) / c_UnitsPerInstruction);
}

} // namespace zyn
