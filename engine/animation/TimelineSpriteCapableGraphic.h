#pragma once

#include "engine/animation/TimelineMovableObject.h"
#include "engine/animation/TimelineSprite.h"
#include "engine/graphics/drawables/CapableGraphic.h"

namespace zyn {

class TimelineEditorView;

// Drives any capable graphic: position, rotation, scale and alpha, and lets an editor drag it.
class TimelineSpriteCapableGraphic : public TimelineSprite, public TimelineMovableObject {
public:
    // view converts mouse positions while dragging; it is not owned and may be null.
    TimelineSpriteCapableGraphic(CapableGraphic & graphic, const TimelineEditorView * view);

    // Position, rotation, scale, alpha: no pivot, no sprite frames.
    void GetSupportedKeyFrameTypes(std::vector<e_KeyFrameType> & out) const override;
    TimelineMovableObject * QueryMovable() override { return this; }
    CapableGraphic & GetGraphic() const override { return *m_pGraphic; }

    void EnableMouseMoving(bool enable) override { m_MouseMoving = enable; }
    // False, changing nothing, while mouse moving is off or there is no view.
    bool MouseHitTest(PointT<int> mouse, int & distance, PointT<float> & position) const override;
    // Sets position term 0; then tells the sinks.
    void MouseMove(const PointT<float> & startPosition, const PointT<int> & startMouse,
                   const PointT<int> & currentMouse) override;

private:
    bool IsDraggable() const { return m_MouseMoving && m_pView; }

    RefCounterPtr<CapableGraphic> m_pGraphic;
    const TimelineEditorView * m_pView;
    bool m_MouseMoving = false;
};

} // namespace zyn
