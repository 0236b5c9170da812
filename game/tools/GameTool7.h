#pragma once

#include "game/search/HOCollectorEventSink.h"
#include "game/tools/GameToolTimeCounter.h"

namespace TarnelCore {

// The magic wand ("tool_7"): for every object that the player collects it finds one more.
class GameTool7 : public GameToolTimeCounter, public HOCollectorEventSink {
public:
    explicit GameTool7(GameToolManager & manager);
    ~GameTool7() override;

    void OnCollectorChanged(HOCollector & collector) override;
    void OnSearchObjectCollected(HOCollector & collector, int item) override;
    void OnTaskFinished(HOCollector & collector) override;

private:
    void Attach(HOCollector * collector);

    zyn::RefCounterPtr<HOCollector> m_pCollector;
    // The next collected object is the one the wand found itself.
    bool m_OwnFind = false;
};

} // namespace TarnelCore
