#pragma once

#include "engine/runtime/Point.h"

namespace zyn {

// A recognised swipe. Directions are -1, 0 or +1: the sign of start minus end along the axis
// when the movement went far enough along it (+1 horizontally is a move to the left).
struct GestureEvent {
    int horizontal = 0;
    int vertical = 0;
    // Window coordinates.
    PointT<int> start;
    PointT<int> end;
    // Not 0 when the path turned through at least half a circle; +1 is clockwise on screen.
    int rotation = 0;
    int touchCount = 0;
};

} // namespace zyn
