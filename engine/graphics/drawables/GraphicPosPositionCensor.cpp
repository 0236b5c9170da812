#include "engine/graphics/drawables/GraphicPosPositionCensor.h"

namespace zyn {

void GraphicPosPositionCensor::AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const
{
    // The anchor is the reference's full position: the same path as RectPlacement::GetPosition(true).
    const PointT<float> anchor = m_pGraphic->Placement().GetPosition(true);
    AddRelPosOrigin(xOrigin, yOrigin, RectT<float>(anchor.x, anchor.y, anchor.x, anchor.y), position);
}

} // namespace zyn
