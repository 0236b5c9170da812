#pragma once

#include "game/locations/LocObjectGameState.h"

namespace TarnelCore {

// The state of a search or inventory object as far as a click asks it: whether the object
// is on the list of the running search, and whether finding it is special.
class LocSearchGameState : public LocObjectGameState {
public:
    using LocObjectGameState::LocObjectGameState;

    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    bool IsSpecial() const { return m_Special; }
    void SetSpecial(bool special) { m_Special = special; }

private:
    bool m_Active = false;
    bool m_Special = false;
};

} // namespace TarnelCore
