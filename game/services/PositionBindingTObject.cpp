#include "game/services/PositionBindingTObject.h"

#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/view/CoordConv.h"
#include "engine/tobjects/TObject.h"

namespace TarnelCore {

PositionBindingTObject::PositionBindingTObject(zyn::TObject & object) : m_Screen(&object.GetScreen()), m_Object(&object)
{
}

zyn::PointT<float> PositionBindingTObject::GetPosition() const
{
    const zyn::RectT<float> rect = m_Object->GetGraphic()->GetPlacementRect(true);
    const zyn::PointT<float> centre((rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f);
    return m_Screen->GetCoordConv().WorldToWindowFloat(centre);
}

} // namespace TarnelCore
