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
    // The point at anchor within the bound element, in window coordinates; each coordinate of
    // the anchor is a share of the element's width or height, (0.5, 0.5) its centre. A binding
    // to a point has no extent and answers its position for every anchor.
    virtual zyn::PointT<float> GetAnchorPosition(const zyn::PointT<float> & /*anchor*/) const { return GetPosition(); }
};

} // namespace TarnelCore
