#pragma once

#include "game/locations/LocationEventSink.h"
#include "game/tools/GameTool.h"

namespace TarnelCore {

// The bomb ("tool_5"): finds up to "RemoveObjectsCount" objects still to find, one every
// "StartDelay" seconds, the special object first.
class GameTool5 : public GameTool {
public:
    explicit GameTool5(GameToolManager & manager);

    void Update(float dt, float & levelTimeStep) override;
    void OnCollectorChanged(HOCollector & collector) override;
    // Only with something left to find.
    bool IsApplied() const override;

private:
    // The special object while it is not found, else one of the active objects at random.
    LocObject * PickTarget(const LocObjectList & active) const;

    zyn::RefCounterPtr<HOCollector> m_pCollector;
    int m_Budget;
    float m_Countdown = 0.0f;
    float m_Interval;
};

} // namespace TarnelCore
