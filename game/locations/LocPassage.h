#pragma once

#include "engine/runtime/Point.h"

namespace TarnelCore {

// A passage as far as a swipe asks it: the swipe direction that selects it and whether it
// can be entered now.
class LocPassage {
public:
    virtual ~LocPassage() = default;

    virtual zyn::PointT<int> GetSwipeDirection() const = 0;
    virtual bool CanEnter() const = 0;
};

} // namespace TarnelCore
