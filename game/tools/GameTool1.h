#pragma once

#include "game/tools/GameTool.h"
#include "game/locations/effects/LocHintEffect.h"

#include <vector>

namespace TarnelCore {

// The hint ("tool_1", "tool_2"): particles on a few objects still to find, the special
// object first, for "TimeLimit" seconds; the tool ends when the last particles have died.
class GameTool1 : public GameTool {
public:
    GameTool1(GameToolManager & manager, const std::string & name);

    void Update(float dt, float & levelTimeStep) override;
    void OnCollectorChanged(HOCollector & collector) override;

private:
    // True when an effect was made.
    bool AddEffect(LocObject & object, float startDelay);

    float m_Remaining;
    std::vector<zyn::RefCounterPtr<LocHintEffect>> m_Effects;
};

} // namespace TarnelCore
