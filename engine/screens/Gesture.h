#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

// A recognised movement of the pointer: directions are the signs of start - end, a rotation
// +1 is clockwise on the screen.
struct GestureEvent {
    int horizontalDirection = 0;
    int verticalDirection = 0;
    PointT<int> start;
    PointT<int> end;
    int rotation = 0;
    int touchCount = 0;
};

class Gesture;

class GestureEventSink {
public:
    virtual ~GestureEventSink() = default;
    virtual void OnGesture(Gesture & gesture, const GestureEvent & event) = 0;
};

// Watches the pointer input of one screen and tells its listeners of a recognised movement.
class Gesture : public virtual RefCounter, public EventSourceT<GestureEventSink> {
public:
    // Whether releasing at end would be a gesture now; fills the event when given.
    virtual bool CheckGesture(const PointT<int> & end, GestureEvent * event) = 0;
};

} // namespace zyn
