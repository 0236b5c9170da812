#pragma once

#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

class LocLayer;
class LocObject;
class LocWarningList;

// Whether a layer type stands for a location object (types 2 to 10 and 12 to 14); the
// folder build asks the factory for these layers only.
bool IsLocObjectLayerType(int type);

// Makes the object of the game's kind for the layer's type. A type without a kind throws
// "Not a location object layer: " with the layer's name and path and its type, which ends
// the location's construction. warnings may be null.
zyn::RefCounterPtr<LocObject> CreateLocObject(LocLayer & layer, LocWarningList * warnings);

// Makes the location object of a layer whose type is an object type.
class LocObjectFactory {
public:
    virtual ~LocObjectFactory() = default;

    // Null when no object is made; warnings may be null.
    virtual zyn::RefCounterPtr<LocObject> CreateLocObject(LocLayer & layer, LocWarningList * warnings) const = 0;
};

// The factory of the game's object kinds: CreateLocObject.
const LocObjectFactory & GameLocObjectFactory();

} // namespace TarnelCore
