#pragma once

#include "game/tools/GameToolTimeCounter.h"

namespace TarnelCore {

// The explorer ("tool_3"): no click penalty while it runs; when it ends the count of wrong
// clicks starts from zero.
class GameTool3 : public GameToolTimeCounter {
public:
    explicit GameTool3(GameToolManager & manager);
    ~GameTool3() override;

    void OnCollectorChanged(HOCollector & collector) override;

private:
    zyn::RefCounterPtr<HOCollector> m_pCollector;
};

} // namespace TarnelCore
