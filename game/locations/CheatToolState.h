#pragma once

#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

// What the location screen asks of the game's state: while a cheat tool runs, the player's
// presses and clicks on the location belong to the tool.
class CheatToolState : public virtual zyn::RefCounter {
public:
    virtual bool IsCheatToolActive() const = 0;
};

} // namespace TarnelCore
