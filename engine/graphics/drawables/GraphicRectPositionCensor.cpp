/*
 * Adds the chosen origin of the graphic's full covered rectangle to a position.
 */
#include "engine/graphics/drawables/GraphicRectPositionCensor.h"

namespace zyn {

void GraphicRectPositionCensor::AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const
{
    AddRelPosOrigin(xOrigin, yOrigin, m_pGraphic->GetPlacementRect(true), position);
}

} // namespace zyn
