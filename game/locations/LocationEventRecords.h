#pragma once

#include "engine/runtime/Point.h"
#include "game/locations/LocationEnums.h"
#include "game/locations/LocationEventSink.h"

#include <string>

namespace TarnelCore {

// The records that the location hands to its sinks by pointer. Sinks may write the fields
// marked so; later sinks see what earlier ones wrote.

struct ObjectClickInfo {
    // Topmost first.
    const LocObjectList * objects = nullptr;
    // Written by sinks: the click was dealt with, no animation or passage follows.
    bool handled = false;
};

struct ObjectSwipeInfo {
    const LocObjectList * objects = nullptr;
    // Written by sinks.
    bool handled = false;
    zyn::PointT<int> direction;
    // -1, 0 or 1; not 0 when the swipe turned through at least half a circle.
    int turnSign = 0;
};

struct PassageClickInfo {
    LocObject * passage = nullptr;
    // World units.
    zyn::PointT<float> point;
};

struct PassageEnterRequest {
    LocObject * passage = nullptr;
    // Written by sinks that keep the player in the location.
    bool allowed = true;
};

struct ObjectCombineInfo {
    std::string draggedName;
    LocObjectList hitObjects;
    zyn::PointT<int> point;
    zyn::PointT<int> secondPoint;
    // Written by sinks.
    e_CombineResult result = CombineWrong;
};

} // namespace TarnelCore
