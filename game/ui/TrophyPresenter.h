#pragma once

#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

class GameState;
class HOCollector;

// Watches play for trophies whose conditions come true. Until the trophy conditions are
// read it only follows the running collector.
class TrophyPresenter {
public:
    explicit TrophyPresenter(GameState & state);
    TrophyPresenter(const TrophyPresenter &) = delete;
    TrophyPresenter & operator=(const TrophyPresenter &) = delete;

    // The collector of the running task, or null between tasks.
    void SetHOCollector(HOCollector * collector);

private:
    zyn::RefCounterPtr<GameState> m_State;
    zyn::RefCounterPtr<HOCollector> m_Collector;
};

} // namespace TarnelCore
