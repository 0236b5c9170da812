#pragma once

#include "engine/animation/TimelineMovableObject.h"
#include "engine/animation/TimelineSprite.h"

namespace TarnelCore {

class LocationInfoScreen;

// A timeline sprite of a location object's picture that an editor can drag on the screen
// that shows it: the distance is the window's, from the point to the middle of the graphic.
class LocTimelineSprite : public zyn::TimelineSprite, public zyn::TimelineMovableObject {
public:
    zyn::TimelineMovableObject * QueryMovable() override { return this; }
    void EnableMouseMoving(bool enable) override { m_Movable = enable; }
    // False, changing nothing, while moving is off or no screen shows the graphic.
    bool MouseHitTest(zyn::PointT<int> mouse, int & distance, zyn::PointT<float> & position) const override;
    // Sets position term 0 of the graphic; then tells the sinks.
    void MouseMove(const zyn::PointT<float> & startPosition, const zyn::PointT<int> & startMouse,
                   const zyn::PointT<int> & currentMouse) override;

protected:
    // The screen that shows the graphic, or null.
    virtual const LocationInfoScreen * GetShowingScreen() const = 0;

private:
    bool m_Movable = false;
};

} // namespace TarnelCore
