#include "game/script/StateFlagWaitedOp.h"

#include "game/flow/GameState.h"

namespace TarnelCore {

StateFlagWaitedOp::StateFlagWaitedOp(GameState & state, const std::string & name) : m_State(&state), m_Name(name) {}

StateFlagWaitedOp::~StateFlagWaitedOp() = default;

bool StateFlagWaitedOp::IsDone() const
{
    return m_State->GetStateFlag(m_Name) || !m_State->GetStateValue(m_Name).empty();
}

} // namespace TarnelCore
