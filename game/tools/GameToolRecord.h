#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TarnelCore {

// One row of the tool table "project/Tools": a tool the player can buy and apply.
struct GameToolRecord {
    std::string name;
    // Tools that keep this one from being applied while one of them is active.
    std::vector<std::string> blockedBy;
    std::int32_t cost = 100;
    std::int32_t initialAmount = 0;
    // Only in a location whose settings set night mode.
    bool nightOnly = false;
};

} // namespace TarnelCore
