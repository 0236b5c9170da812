#include "game/locations/LocMotionSprite.h"

#include "game/locations/LocGraphic.h"
#include "game/locations/LocObject.h"

namespace TarnelCore {

// These forward pivot, graphic and screen to the owner object's image and screen, so the timeline
// moves the object's own picture.
void LocMotionSprite::SetPivotOffset(const zyn::PointT<float> & offset)
{
    m_Owner.GetImage().SetPivotOffset(offset);
}

zyn::PointT<float> LocMotionSprite::GetPivotOffset() const
{
    return m_Owner.GetImage().GetPivotOffset();
}

zyn::CapableGraphic & LocMotionSprite::GetGraphic() const
{
    return m_Owner.GetImage();
}

const LocationInfoScreen * LocMotionSprite::GetShowingScreen() const
{
    return m_Owner.GetScreen();
}

} // namespace TarnelCore
