/*
 * Keeps a counted reference to the game state so that IsDone can poll the flag and the value by
 * name at each check of a wait.
 */
#include "game/script/StateFlagWaitedOp.h"

#include "game/flow/GameState.h"

namespace TarnelCore {

StateFlagWaitedOp::StateFlagWaitedOp(GameState & state, const std::string & name) : m_pState(&state), m_Name(name) {}

StateFlagWaitedOp::~StateFlagWaitedOp() = default;

bool StateFlagWaitedOp::IsDone() const
{
    return m_pState->GetStateFlag(m_Name) || !m_pState->GetStateValue(m_Name).empty();
}

} // namespace TarnelCore
