#pragma once

#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

class LocLayer;
class LocObject;
class LocWarningList;

// Whether a layer type stands for a location object (types 2 to 10 and 12 to 14); the
// folder build asks the factory for these layers only.
bool IsLocObjectLayerType(int type);

// Makes the location object of a layer whose type is an object type.
class LocObjectFactory {
public:
    virtual ~LocObjectFactory() = default;

    // Null when no object is made; warnings may be null.
    virtual zyn::RefCounterPtr<LocObject> CreateLocObject(LocLayer & layer, LocWarningList * warnings) const = 0;
};

// The factory of the game's object kinds. It knows no kind yet and makes nothing.
const LocObjectFactory & GameLocObjectFactory();

} // namespace TarnelCore
