#pragma once

#include "engine/graphics/drawables/InertCapableGraphic.h"

namespace zyn {

// Stands in where an object needs a graphic but has none: it covers nothing, is fully
// transparent and draws nothing.
class DummyCapableGraphic : public InertCapableGraphic {
public:
    RectT<float> GetPlacementRect(bool) const override { return RectT<float>(); }
    float GetAlpha(e_ValueTerm) const override { return 0.0f; }
};

} // namespace zyn
