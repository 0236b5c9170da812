#pragma once

#include "engine/runtime/ProgressInfo.h"

namespace TarnelCore {

class Location;
class LocationInfoScreen;

// The particle effects of a location, owned by it and made while its folders are built.
class LocationParticles {
public:
    explicit LocationParticles(Location & location) : m_Location(location) {}
    LocationParticles(const LocationParticles &) = delete;
    LocationParticles & operator=(const LocationParticles &) = delete;

    Location & GetLocation() const { return m_Location; }
    // Starts the effects on the screen; a location without effects has nothing to load.
    void AttachScreen(LocationInfoScreen & /*screen*/, const zyn::ProgressInfo & progress) { progress.SetProgress(1.0f); }
    void DetachScreen() {}

private:
    Location & m_Location;
};

} // namespace TarnelCore
