#pragma once

#include "game/locations/LocAttribute.h"

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class LocLayer;

// The face of an object that stands at several places of the picture, one of them
// selected; each position has attributes of its own.
class LocObjectMultiPos {
public:
    virtual ~LocObjectMultiPos() = default;

    // True when the layer became one more position of this object.
    virtual bool AddPosition(LocLayer & layer) = 0;
    // -1 while no position is selected.
    virtual int GetSelectedPosition() const = 0;
    virtual LocLayer & GetPositionLayer(int position) const = 0;
    virtual const LocAttributeList & GetPositionAttributes(int position) const = 0;
    // Empties every position's attributes, then reads them from the settings' "MultiPos"
    // element (null: nothing more).
    virtual void ReadPositionAttributes(const zyn::XmlNode * multiPos) = 0;
    virtual void WritePositionAttributes(zyn::XmlNode & multiPos) const = 0;
};

} // namespace TarnelCore
