#pragma once

#include "game/locations/LocObjectHitTest.h"

namespace TarnelCore {

class LocObject;

// One animation of an animation object, which the pointer can find on its own.
class LocAnimationCase : public LocObjectHitTest {
public:
    // The animation object the case belongs to.
    virtual LocObject & GetObject() const = 0;
};

} // namespace TarnelCore
