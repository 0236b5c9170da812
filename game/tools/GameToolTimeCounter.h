#pragma once

#include "game/tools/GameTool.h"

namespace TarnelCore {

// A tool that runs for "TimeLimit" seconds of its settings (default 60); a negative limit
// never expires.
class GameToolTimeCounter : public GameTool {
public:
    void Update(float dt, float & levelTimeStep) override;

protected:
    GameToolTimeCounter(GameToolManager & manager, const std::string & name);

private:
    float m_Remaining;
};

} // namespace TarnelCore
