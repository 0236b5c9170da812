/*
 * Ties a waited operation to a hidden-object collector: it registers as the collector's sink,
 * keeps the location's search flag raised while the task is unfinished, and becomes done once the
 * collector reports the finish.
 */
#include "game/flow/HOTaskWaitedOp.h"

#include "game/flow/GameState.h"
#include "game/locations/Location.h"
#include "game/search/HOCollector.h"

namespace TarnelCore {

HOTaskWaitedOp::HOTaskWaitedOp(GameState & gameState, HOCollector & collector)
    : m_pCollector(&collector), m_Done(collector.IsFinished()), m_pGameState(&gameState)
{
    collector.AddSink(*this);
    collector.GetLocation().GetGameState().SetSearchInProgress(!m_Done);
}

HOTaskWaitedOp::~HOTaskWaitedOp()
{
    // Unregistering here keeps the collector from calling back into a destroyed operation.
    m_pCollector->RemoveSink(*this);
}

void HOTaskWaitedOp::OnTaskFinished(HOCollector & collector)
{
    m_Done = true;
    collector.GetLocation().GetGameState().SetSearchInProgress(false);
}

} // namespace TarnelCore
