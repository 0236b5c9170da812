#pragma once

#include "game/tools/GameToolTimeShift.h"

namespace TarnelCore {

// The time lapse ("tool_4"): the level clock runs at half speed.
class GameTool4 : public GameToolTimeShift {
public:
    explicit GameTool4(GameToolManager & manager);
};

} // namespace TarnelCore
