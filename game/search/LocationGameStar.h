#pragma once

#include "game/locations/LocationEventSink.h"
#include "game/search/GameStar.h"

namespace TarnelCore {

// A star goal that hears the finds of the location whose task runs.
class LocationGameStar : public GameStar, public LocationEventSink {
public:
    using GameStar::GameStar;
    ~LocationGameStar() override;

protected:
    // Stops hearing the location heard so far; with a collector, hears the game state's
    // current location from now on.
    void ListenForCollector(const HOCollector * collector);

private:
    zyn::RefCounterPtr<Location> m_pLocation;
};

} // namespace TarnelCore
