#pragma once

#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/tools/GameTool.h"

namespace TarnelCore {

class LocationScreen;

// The flashlight ("tool_8"): lifts the night of the location, also for every task that starts
// while it is active. It never switches the night back on: the first task that starts
// without it does.
class GameTool8 : public GameTool {
public:
    explicit GameTool8(GameToolManager & manager);
    ~GameTool8() override;

    void Update(float /*dt*/, float & /*levelTimeStep*/) override {}
    void OnCollectorChanged(HOCollector & collector) override;

private:
    zyn::ScreenRefCounterPtr<LocationScreen> m_pScreen;
};

} // namespace TarnelCore
