#pragma once

#include "game/locations/effects/LocObjectTargetEffect.h"

namespace TarnelCore {

// Turns an object (rotation term 0, kept within one turn either way) to a target angle at a
// constant rate.
class LocObjectRotateEffect : public LocObjectTargetEffect {
public:
    LocObjectRotateEffect(LocObject & object, float target, float duration);
};

} // namespace TarnelCore
