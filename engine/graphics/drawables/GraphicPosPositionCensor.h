#pragma once

#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/view/RectPlacement.h"

namespace zyn {

// Measures positions from a graphic's anchor (its own censored position plus translation);
// every edge origin gives the anchor itself, the centre origins give it rounded down.
class GraphicPosPositionCensor : public PositionCensor {
public:
    explicit GraphicPosPositionCensor(Graphic & graphic) : m_pGraphic(&graphic) {}

    void AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const override;

private:
    RefCounterPtr<Graphic> m_pGraphic;
};

} // namespace zyn
