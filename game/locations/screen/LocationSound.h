#pragma once

#include "game/locations/LocationEventSink.h"

namespace TarnelCore {

class LocationScreen;

// The ambience of a location screen: at the beginning of every location loop the sounds
// tagged "locenv" make way for the environment that a screen sink names for the loop, else
// for the location's "CADIEnvironment"; an environment that stays goes on without a break.
class LocationSound : public LocationEventSink {
public:
    static const char * const c_Tag;

    // Registers with the screen's location at once.
    explicit LocationSound(LocationScreen & screen);
    ~LocationSound() override;
    LocationSound(const LocationSound &) = delete;
    LocationSound & operator=(const LocationSound &) = delete;

    void OnBeginLocationLoop(Location & location) override;

private:
    LocationScreen & m_Screen;
};

} // namespace TarnelCore
