#pragma once

#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

class Location;

// One location loop of a location, from its begin to its end, also when an exception
// leaves: the location's events are on and its listeners know that the loop runs. At the
// end its finite particle effects run out.
class LocationLoopScope {
public:
    // Switches the events on, tells the listeners and starts the on-enter animations.
    explicit LocationLoopScope(Location & location);
    // Tells the listeners, lets the finite particle effects run out, switches the events off.
    ~LocationLoopScope();
    LocationLoopScope(const LocationLoopScope &) = delete;
    LocationLoopScope & operator=(const LocationLoopScope &) = delete;

private:
    zyn::RefCounterPtr<Location> m_pLocation;
};

} // namespace TarnelCore
