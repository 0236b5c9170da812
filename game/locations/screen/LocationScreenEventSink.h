#pragma once

#include <string>

namespace TarnelCore {

class LocationScreen;

// The cursor that the pointer's position asks for, and the object it lies over.
struct LocationCursorInfo {
    std::string cursor;
    // Empty when the pointer lies over no object.
    std::string objectName;
};

// What a location screen tells the game and the scripts: the end of an automatic zoom or
// scroll, a new hover cursor, and the request for a sound environment.
class LocationScreenEventSink {
public:
    virtual ~LocationScreenEventSink() = default;

    virtual void OnLocationZoomOver(LocationScreen & /*screen*/) {}
    virtual void OnLocationScrollOver(LocationScreen & /*screen*/) {}
    virtual void OnLocationCursorChanged(LocationScreen & /*screen*/, const LocationCursorInfo & /*info*/) {}
    // A sink may name the environment in name.
    virtual void OnLocationWantEnvironment(LocationScreen & /*screen*/, std::string & /*name*/) {}
};

} // namespace TarnelCore
