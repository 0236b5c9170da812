#pragma once

#include "game/locations/LocObjectGameState.h"

namespace TarnelCore {

// The state of a search or inventory object: whether it takes part in the running search
// (active) and whether it is the one the search pool picked out (special). The collectors
// set both; neither is saved, so a loaded game takes them from the collectors again.
class LocSearchGameState : public LocObjectGameState {
public:
    using LocObjectGameState::LocObjectGameState;

    // Also leaves the search; special keeps its value.
    void Reset() override;

    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    bool IsSpecial() const { return m_Special; }
    void SetSpecial(bool special) { m_Special = special; }

private:
    bool m_Active = false;
    bool m_Special = false;
};

} // namespace TarnelCore
