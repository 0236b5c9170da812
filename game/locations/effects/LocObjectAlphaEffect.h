#pragma once

#include "game/locations/effects/LocObjectTargetEffect.h"

namespace TarnelCore {

// Brings an object's alpha (term 0) to a target at a constant rate.
class LocObjectAlphaEffect : public LocObjectTargetEffect {
public:
    LocObjectAlphaEffect(LocObject & object, float target, float duration);
};

} // namespace TarnelCore
