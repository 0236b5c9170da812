/*
 * Re-pivots a graphic without moving where it is drawn.
 */
#include "frontend/PopupGraphicPivot.h"

namespace Brim {

using namespace zyn;

void SetPivotInPlace(CapableGraphic & graphic, const PointT<float> & fraction)
{
    const RectT<float> rect = graphic.GetPlacementRect(false);
    RectPlacement & placement = graphic.Placement();
    const PointT<float> old = placement.GetCenter();
    const PointT<float> position = placement.GetPositionTerm(e_ValueTerm::Term0);
    placement.SetCenter(fraction);
    // The position moves by the pivot's move times the size: with width 200 and pivot x going from
    // 0.5 to 0, x shifts by -100.
    placement.SetPosition(position.x + (fraction.x - old.x) * rect.GetWidth(),
                          position.y + (fraction.y - old.y) * rect.GetHeight(), e_ValueTerm::Term0);
}

} // namespace Brim
