/*
 * Lets an editor pick and drag a capable graphic. The hit test measures the window-pixel distance
 * from the graphic's placement centre. The move sets the position to the drag's start plus the
 * world distance the mouse has travelled. Both convert through the view's CoordConv and do nothing
 * unless dragging is enabled and a view exists.
 */
#include "engine/animation/TimelineSpriteCapableGraphic.h"

#include "engine/animation/TimelineEditorView.h"

#include <cmath>

namespace zyn {

TimelineSpriteCapableGraphic::TimelineSpriteCapableGraphic(CapableGraphic & graphic, const TimelineEditorView * view)
    : m_pGraphic(&graphic), m_pView(view)
{
}

void TimelineSpriteCapableGraphic::GetSupportedKeyFrameTypes(std::vector<e_KeyFrameType> & out) const
{
    out.insert(out.end(), {e_KeyFrameType::Position, e_KeyFrameType::Rotation, e_KeyFrameType::Scale,
                           e_KeyFrameType::Alpha});
}

bool TimelineSpriteCapableGraphic::MouseHitTest(PointT<int> mouse, int & distance, PointT<float> & position) const
{
    if (!IsDraggable()) {
        return false;
    }
    const CoordConv conv = m_pView->GetCoordConv();
    const RectT<float> rect = m_pGraphic->GetPlacementRect(true);
    // Compared in window pixels: a mouse at (13, 24) and a centre at (10, 20) give a distance of
    // 5.
    const PointT<int> center = conv.WorldToWindow(rect.GetCenter());
    // Handed back so the caller can pass it as startPosition to MouseMove.
    position = m_pGraphic->Placement().GetPosition(false);
    const double dx = mouse.x - center.x;
    const double dy = mouse.y - center.y;
    // The cast truncates, so a distance of 5.9 counts as 5.
    distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    return true;
}

void TimelineSpriteCapableGraphic::MouseMove(const PointT<float> & startPosition, const PointT<int> & startMouse,
                                             const PointT<int> & currentMouse)
{
    if (!IsDraggable()) {
        return;
    }
    const CoordConv conv = m_pView->GetCoordConv();
    // Taking the difference of two world points cancels any offset the conversion applies.
    const PointT<float> moved = conv.WindowToWorld(currentMouse) - conv.WindowToWorld(startMouse);
    // Set from the start position each time, so repeated moves during one drag do not accumulate.
    m_pGraphic->Placement().SetPosition(startPosition + moved, e_ValueTerm::Term0);
    OnMovableObjectPositionChanged();
}

} // namespace zyn
