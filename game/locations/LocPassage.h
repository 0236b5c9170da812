#pragma once

#include "engine/runtime/Point.h"

#include <string>

namespace TarnelCore {

// A passage as far as a swipe and the game state ask it: the swipe direction that selects
// it, whether it can be entered now, where it leads and whether it is marked as the way on.
class LocPassage {
public:
    virtual ~LocPassage() = default;

    virtual zyn::PointT<int> GetSwipeDirection() const = 0;
    virtual bool CanEnter() const = 0;
    // The name of the location the passage leads to.
    virtual std::string GetGotoLocation() const = 0;
    // The way highlight: the passage leads to the location of the next level.
    virtual void SetMarked(bool marked) = 0;
};

} // namespace TarnelCore
