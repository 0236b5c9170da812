#pragma once

#include "game/locations/LocAttribute.h"

namespace TarnelCore {

class LocLayer;

// The face of an object that stands at one of several places of the picture: one layer per
// place, one of them selected, each with attributes of its own.
class LocObjectMultiPos {
public:
    virtual ~LocObjectMultiPos() = default;

    // True when the layer became one more position of this object.
    virtual bool AddPosition(LocLayer & layer) = 0;
    virtual int GetPositionCount() const = 0;
    virtual LocLayer & GetPositionLayer(int position) const = 0;
    // The settings reader fills them through the non-const form.
    virtual const LocAttributeList & GetPositionAttributes(int position) const = 0;
    // A position outside the list selects position 0; only the selected position shows.
    virtual void SelectPosition(int position) = 0;
    // Always a position of the list.
    virtual int GetSelectedPosition() const = 0;
    // Shows every position until the next change of the existing or hidden state or of the
    // selection.
    virtual void ShowAllPositions() = 0;

    LocAttributeList & GetPositionAttributes(int position)
    {
        return const_cast<LocAttributeList &>(static_cast<const LocObjectMultiPos &>(*this).GetPositionAttributes(position));
    }
};

} // namespace TarnelCore
