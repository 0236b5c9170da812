#pragma once

#include "engine/runtime/Point.h"
#include "game/locations/LocationEnums.h"

#include <string>

namespace TarnelCore {

// What the pointer finds over an object: the object itself or one of its animation cases.
class LocObjectHitTest {
public:
    virtual ~LocObjectHitTest() = default;

    // point: world units.
    virtual bool HitTest(const zyn::PointT<float> & point, e_HitTestReason reason) const = 0;
    // True with the cursor to show over the object; filtered drops the hand cursor "hnd".
    virtual bool GetCursorName(std::string & /*cursor*/, bool /*filtered*/) const { return false; }
    virtual void GetTooltipText(std::string & text) const { text.clear(); }
};

} // namespace TarnelCore
