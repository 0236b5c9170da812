#pragma once

#include "game/tools/GameToolTimeShift.h"

namespace TarnelCore {

// The time freeze ("tool_6"): the level clock stops.
class GameTool6 : public GameToolTimeShift {
public:
    explicit GameTool6(GameToolManager & manager);
};

} // namespace TarnelCore
