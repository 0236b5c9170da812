#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/Point.h"

namespace zyn {

class TimelineMovableObject;

class TimelineMovableObjectEventSink {
public:
    virtual ~TimelineMovableObjectEventSink() = default;
    // After a drag has moved the object.
    virtual void OnMovableObjectMoved(TimelineMovableObject & object) = 0;
};

// What an editor needs to drag a timeline object with the mouse.
class TimelineMovableObject : public EventSourceT<TimelineMovableObjectEventSink> {
public:
    virtual ~TimelineMovableObject() = default;

    virtual void EnableMouseMoving(bool enable) = 0;
    // True when the object takes part in picking; distance is in window pixels from the
    // object's centre, position the object's world position.
    virtual bool MouseHitTest(PointT<int> mouse, int & distance, PointT<float> & position) const = 0;
    // Moves the object by the mouse's way since the drag began.
    virtual void MouseMove(const PointT<float> & startPosition, const PointT<int> & startMouse,
                           const PointT<int> & currentMouse) = 0;

protected:
    void OnMovableObjectPositionChanged() { Signal(&TimelineMovableObjectEventSink::OnMovableObjectMoved, *this); }
};

} // namespace zyn
