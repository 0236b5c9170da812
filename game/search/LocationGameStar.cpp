/*
 * Keeps a star goal registered as a sink of at most one location, chosen from the game state while
 * a collector is given.
 */
#include "game/search/LocationGameStar.h"

#include "game/flow/GameState.h"
#include "game/locations/Location.h"

namespace TarnelCore {

LocationGameStar::~LocationGameStar()
{
    ListenForCollector(nullptr);
}

void LocationGameStar::ListenForCollector(const HOCollector * collector)
{
    // Removing the old registration first keeps repeated calls from leaving stale sinks.
    if (m_pLocation) {
        m_pLocation->RemoveSink(*this);
    }
    m_pLocation = collector ? GetGameState().FindCurrentLocation() : nullptr;
    if (m_pLocation) {
        m_pLocation->AddSink(*this);
    }
}

} // namespace TarnelCore
