/*
 * Lets an editor drag the sprite with the mouse. MouseHitTest gives the window distance from the
 * mouse to the graphic's centre, and the placement position at that moment. The caller passes that
 * position back to MouseMove as the start position. MouseMove adds the mouse's travel since the
 * start, converted to world units, to that position. Both use the coordinate conversion of the
 * screen that shows the graphic.
 */
#include "game/locations/LocTimelineSprite.h"

#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/graphics/view/CoordConv.h"
#include "game/locations/LocationInfoScreen.h"

#include <cmath>

namespace TarnelCore {

bool LocTimelineSprite::MouseHitTest(zyn::PointT<int> mouse, int & distance, zyn::PointT<float> & position) const
{
    const LocationInfoScreen * screen = GetShowingScreen();
    if (!m_Movable || !screen) {
        return false;
    }
    const zyn::CoordConv conv = screen->GetCoordConv();
    const zyn::RectT<float> rect = GetGraphic().GetPlacementRect(true);
    // The centre of the placement rectangle is converted to window pixels, to match the mouse
    // point.
    const zyn::PointT<int> center = conv.WorldToWindow(rect.GetCenter());
    // This position is what MouseMove later receives as startPosition.
    position = GetGraphic().Placement().GetPosition(false);
    // The mouse at 110, 54 and the centre at 100, 50 give about 10.77, truncated to 10.
    distance = static_cast<int>(std::hypot(static_cast<double>(mouse.x - center.x), mouse.y - center.y));
    return true;
}

void LocTimelineSprite::MouseMove(const zyn::PointT<float> & startPosition, const zyn::PointT<int> & startMouse,
                                  const zyn::PointT<int> & currentMouse)
{
    const LocationInfoScreen * screen = GetShowingScreen();
    if (!m_Movable || !screen) {
        return;
    }
    const zyn::CoordConv conv = screen->GetCoordConv();
    // Both points are converted before they are subtracted, so any offset in the conversion
    // cancels out.
    const zyn::PointT<float> moved = conv.WindowToWorld(currentMouse) - conv.WindowToWorld(startMouse);
    // The position is set from the start position each time rather than moved step by step, so
    // repeated moves do not build up error.
    GetGraphic().Placement().SetPosition(startPosition + moved, zyn::e_ValueTerm::Term0);
    // The sinks are told after the position has changed.
    OnMovableObjectPositionChanged();
}

} // namespace TarnelCore
