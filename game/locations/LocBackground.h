#pragma once

#include "engine/runtime/Rect.h"
#include "game/locations/LocObject.h"

namespace TarnelCore {

// A background object as far as dragging asks it: whether its state lets it be dragged,
// and the rectangle that a drop tests.
class LocBackground : public LocObject {
public:
    virtual bool IsDragEnabled() const = 0;
    // World units: the design rectangle moved by the image's translation.
    virtual zyn::RectT<float> GetDragRect() const = 0;
};

} // namespace TarnelCore
