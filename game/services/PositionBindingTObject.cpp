/*
 * Takes a point of a T-object's placement rectangle in world coordinates and converts it through
 * its screen to window coordinates, afresh on each call.
 */
#include "game/services/PositionBindingTObject.h"

#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/view/CoordConv.h"
#include "engine/tobjects/TObject.h"

namespace TarnelCore {

PositionBindingTObject::PositionBindingTObject(zyn::TObject & object) : m_pScreen(&object.GetScreen()), m_pObject(&object)
{
}

zyn::PointT<float> PositionBindingTObject::GetPosition() const
{
    // The centre is the anchor (0.5, 0.5).
    return GetAnchorPosition(zyn::PointT<float>(0.5f, 0.5f));
}

zyn::PointT<float> PositionBindingTObject::GetAnchorPosition(const zyn::PointT<float> & anchor) const
{
    const zyn::RectT<float> rect = m_pObject->GetGraphic()->GetPlacementRect(true);
    // Linear within the rectangle: left 100, right 300 and anchor.x 0.25 give x = 100 + 200 * 0.25
    // = 150.
    const zyn::PointT<float> point(rect.left + (rect.right - rect.left) * anchor.x,
                                   rect.top + (rect.bottom - rect.top) * anchor.y);
    // Converted through the screen on each call, so a change of view or window size is followed.
    return m_pScreen->GetCoordConv().WorldToWindowFloat(point);
}

} // namespace TarnelCore
