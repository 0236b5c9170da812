#pragma once

#include "game/flow/GameWaitedOp.h"
#include "game/search/HOCollectorEventSink.h"

namespace TarnelCore {

class GameState;
class HOCollector;

// The hidden-object task of the level, which a script waits for; unnamed. Made when the
// task starts, it marks the search of the collector's location in progress until the task
// finishes.
class HOTaskWaitedOp : public GameWaitedOp, public HOCollectorEventSink {
public:
    // Done at once when the task is already finished, and then leaves the location's search
    // flag down.
    HOTaskWaitedOp(GameState & gameState, HOCollector & collector);
    // Leaves the search flag alone: the task may still run after its operation is dropped,
    // and the collector lowers the flag when it finishes.
    ~HOTaskWaitedOp() override;
    HOTaskWaitedOp(const HOTaskWaitedOp &) = delete;
    HOTaskWaitedOp & operator=(const HOTaskWaitedOp &) = delete;

    bool IsDone() const override { return m_Done; }

    void OnTaskFinished(HOCollector & collector) override;

private:
    zyn::RefCounterPtr<HOCollector> m_pCollector;
    bool m_Done;
    zyn::RefCounterPtr<GameState> m_pGameState;
};

} // namespace TarnelCore
