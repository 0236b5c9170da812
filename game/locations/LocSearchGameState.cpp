/*
 * Chains the common reset with clearing the active flag, which the collectors set again.
 */
#include "game/locations/LocSearchGameState.h"

namespace TarnelCore {

void LocSearchGameState::Reset()
{
    LocObjectGameState::Reset();
    m_Active = false;
}

} // namespace TarnelCore
