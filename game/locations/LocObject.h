#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocObjectEventSink.h"

#include <string>

namespace TarnelCore {

class LocLayer;

// The object types that the kinds answer.
enum e_LocObjectType : int {
    LocObjectBackground = 0,
    LocObjectAnimation = 1,
    LocObjectSearch = 2,
    LocObjectInventory = 3,
    LocObjectPassage = 4,
};

// What the location description says about an object; the kinds implement it.
class LocObjectDesign {
public:
    virtual ~LocObjectDesign() = default;

    // The object's current layer.
    virtual LocLayer & GetLayer() const = 0;
    virtual int GetExtractId() const = 0;
};

// The face of an object that stands at several places of the picture.
class LocObjectMultiPos {
public:
    virtual ~LocObjectMultiPos() = default;

    // True when the layer became one more position of this object.
    virtual bool AddPosition(LocLayer & layer) = 0;
};

// A thing of a location that the player can see, click, find or walk through. The folder
// build makes objects through a LocObjectFactory; every object reports on its own event
// source, on which the location listens.
class LocObject : public virtual zyn::RefCounter {
public:
    virtual e_LocObjectType GetObjectType() const = 0;
    virtual const LocObjectDesign & GetDesign() const = 0;
    // Search and inventory objects have one (possibly empty); null for the other kinds.
    virtual const std::string * GetTextId() const { return nullptr; }
    // Null for objects that stand at one place only.
    virtual LocObjectMultiPos * GetMultiPos() const { return nullptr; }

    // The base name of the object's layer name: the name used in events, logs and scripts.
    std::string GetName() const;
    // Whether a script's reference names this object: its name, its text id ("" when it has
    // none), or "~" and its ExtractId. Letter case counts.
    bool MatchesScriptReference(const std::string & reference) const;

    const zyn::EventSourceT<LocObjectEventSink> & GetObjectEvents() const { return m_ObjectEvents; }

private:
    zyn::EventSourceT<LocObjectEventSink> m_ObjectEvents;
};

} // namespace TarnelCore
