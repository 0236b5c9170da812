#pragma once

#include "engine/runtime/Point.h"

namespace TarnelCore {

class LocAnimationCase;
class LocObject;

// What one location object reports about itself. The location listens to every object and
// relays each report as a location event.
class LocObjectEventSink {
public:
    virtual ~LocObjectEventSink() = default;

    virtual void OnObjectFound(LocObject & /*object*/) {}
    virtual void OnObjectVanished(LocObject & /*object*/) {}
    virtual void OnAnimationOver(LocAnimationCase & /*animationCase*/) {}
    virtual void OnMotionOver(LocObject & /*object*/) {}
    // point: where the passage was clicked, in world units.
    virtual void OnPassageClicked(LocObject & /*passage*/, const zyn::PointT<float> & /*point*/) {}
    virtual void OnObjectChanged(LocObject & /*object*/) {}
};

} // namespace TarnelCore
