#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"
#include "engine/shell/GestureEvent.h"

namespace zyn {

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
