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
    if (m_Location) {
        m_Location->RemoveSink(*this);
    }
    m_Location = collector ? GetGameState().FindCurrentLocation() : nullptr;
    if (m_Location) {
        m_Location->AddSink(*this);
    }
}

} // namespace TarnelCore
