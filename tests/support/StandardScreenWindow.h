#pragma once

#include "engine/resources/players/Player.h"

#include "support/PopupWindowTest.h"
#include "support/StandardScreenData.h"

#include <string>
#include <vector>

namespace zyn::test {

// The standard screens' game data in a real 640 x 480 window of the test run's X server,
// a screen manager over it, and a script that plays the player there. Tests that have no X
// server are skipped.
class StandardScreenWindow : public PopupWindowTest<StandardScreenData> {
protected:
    // Players named by the list, created in order; none becomes active.
    std::vector<RefCounterPtr<Player>> CreatePlayers(const std::vector<std::string> & names) const;
    // The names of the created players, in the player manager's order.
    std::vector<std::string> PlayerNames() const;
};

} // namespace zyn::test
