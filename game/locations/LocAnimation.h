#pragma once

#include "game/locations/LocationEnums.h"

#include <string>

namespace TarnelCore {

// An animation object as far as the location starts it: every case is offered a start
// condition with the name of the object that caused it ("" when none did).
class LocAnimation {
public:
    virtual ~LocAnimation() = default;

    virtual void OfferStart(e_AnimationStartCondition condition, const std::string & objectName) = 0;
};

} // namespace TarnelCore
