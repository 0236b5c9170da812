#pragma once

#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/view/RectPlacement.h"

namespace zyn {

// Measures positions from the rectangle that a graphic covers (censored and translated).
class GraphicRectPositionCensor : public PositionCensor {
public:
    explicit GraphicRectPositionCensor(const Graphic & graphic) : m_pGraphic(&graphic) {}

    void AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const override;

private:
    RefCounterPtr<const Graphic> m_pGraphic;
};

} // namespace zyn
