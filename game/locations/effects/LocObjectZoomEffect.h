#pragma once

#include "game/locations/effects/LocObjectTargetEffect.h"

namespace TarnelCore {

// Zooms an object to a scaling by a constant factor per second (both scalings of term 0).
class LocObjectZoomEffect : public LocObjectTargetEffect {
public:
    LocObjectZoomEffect(LocObject & object, float target, float duration);
};

} // namespace TarnelCore
