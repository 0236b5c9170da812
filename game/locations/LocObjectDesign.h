#pragma once

#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocAttribute.h"

#include <string>
#include <vector>

namespace TarnelCore {

class LocLayer;
class LocObject;
class LocObjectDesignPart;

using LocLayerList = std::vector<LocLayer *>;
using LocObjectDesignParts = std::vector<zyn::RefCounterPtr<LocObjectDesignPart>>;

// What the location description says about an object; the kinds implement it.
class LocObjectDesign {
public:
    virtual ~LocObjectDesign() = default;

    // The object's current layer.
    virtual LocLayer & GetLayer() const = 0;
    // "background", "animation", "search", "inventory" or "passage".
    virtual std::string GetTypeName() const = 0;
    // The layer name, with the folder path in front when asked.
    virtual void GetName(std::string & name, bool withPath) const = 0;
    virtual LocLayer & GetMainLayer() const { return GetLayer(); }
    virtual void CollectLayers(LocLayerList & /*layers*/) const {}
    virtual void GetShortName(std::string & name) const { GetName(name, false); }
    virtual zyn::RectT<float> GetRect() const = 0;
    virtual int GetExtractId() const = 0;
    virtual void SetExtractId(int extractId) = 0;
    // Objects that belong to this one and load, activate and deactivate with it.
    virtual void CollectSubObjects(std::vector<zyn::RefCounterPtr<LocObject>> & /*objects*/) const {}
    virtual void GetGroupKey(std::string & key) const { key.clear(); }
    // The entries of the design and debug views.
    virtual void GetDesignParts(LocObjectDesignParts & parts) const = 0;
    virtual void Describe(std::string & text, LocLayer & layer, const LocAttributeList & attributes) const = 0;
};

} // namespace TarnelCore
