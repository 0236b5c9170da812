#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

// A point on the screen that something follows: a popup's arrow, a trail's target, a flying
// object's place on the panel. It is asked afresh every time, so whoever holds it follows the
// target as it moves, scrolls or the window changes size.
class PositionBinding : public virtual zyn::RefCounter {
public:
    // Window coordinates (client pixels).
    virtual zyn::PointT<float> GetPosition() const = 0;
};

} // namespace TarnelCore
