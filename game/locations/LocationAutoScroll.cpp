/*
 * Moves the owner's view centre toward a target at a constant velocity. Start pulls the target
 * into the scroll bounds, aims the velocity at it and tells the owner the scroll began. Each
 * Update then either steps the centre by velocity times frame time or, once the remaining time
 * fits in the frame, puts the centre on the target and tells the owner it finished. Stop ends a
 * running scroll without moving the view.
 */
#include "game/locations/LocationAutoScroll.h"

#include "game/locations/ViewScreen.h"

#include <cmath>

namespace TarnelCore {

namespace {

// A velocity part below this counts as no motion on that axis, so RemainingTime never divides by
// it.
constexpr float c_StillVelocity = 1e-5f;

} // namespace

LocationAutoScroll::LocationAutoScroll(ViewScreen & owner)
    : m_Owner(owner),
      m_Speeds("project/Effects/LocationAutoScroll", "SlowScrollSpeed", "NormalScrollSpeed", "FastScrollSpeed")
{
}

void LocationAutoScroll::Start(const zyn::PointT<float> & point, int speedMode, float customSpeed)
{
    m_Target = m_Owner.ClampToScrollBounds(point);
    const float speed = m_Speeds.ForMode(speedMode, customSpeed);
    const zyn::PointT<float> way = m_Target - m_Owner.GetViewCenter();
    // Example: a way of (30, 40) gives a distance of 50; at speed 100 the velocity is (60, 80).
    const float distance = std::hypot(way.x, way.y);
    // A scroll to where the view stands has no direction; it ends at its first update.
    m_Velocity = distance > 0.0f ? zyn::PointT<float>(way.x / distance * speed, way.y / distance * speed)
                                 : zyn::PointT<float>();
    m_Active = true;
    m_Owner.OnScrollStarted();
}

float LocationAutoScroll::RemainingTime(const zyn::PointT<float> & center) const
{
    // The velocity is parallel to the way, so either moving axis gives the same time; with a gap
    // of 30 on x and 60 on x per second that is 0.5. With no motion on either axis it is 0, and
    // the next Update arrives.
    if (std::fabs(m_Velocity.x) >= c_StillVelocity) {
        return (m_Target.x - center.x) / m_Velocity.x;
    }
    if (std::fabs(m_Velocity.y) >= c_StillVelocity) {
        return (m_Target.y - center.y) / m_Velocity.y;
    }
    return 0.0f;
}

void LocationAutoScroll::Update(float frameTime)
{
    if (!m_Active) {
        return;
    }
    const zyn::PointT<float> center = m_Owner.GetViewCenter();
    // Written as a negated less-than, so a negative time (the target was passed) and a NaN both
    // count as arrival.
    const bool arrived = !(frameTime < RemainingTime(center));
    if (arrived) {
        m_Active = false;
        // Landing exactly on the target keeps the rounding of the steps from leaving the view
        // short of it or past it.
        m_Owner.ApplyViewCenter(m_Target);
        m_Owner.OnScrollFinished();
        return;
    }
    m_Owner.ApplyViewCenter(zyn::PointT<float>(center.x + m_Velocity.x * frameTime, center.y + m_Velocity.y * frameTime));
}

void LocationAutoScroll::Stop()
{
    // Only a running scroll sends the finish notice, so a Stop after arrival or a second Stop
    // sends none.
    if (!m_Active) {
        return;
    }
    m_Active = false;
    m_Owner.OnScrollFinished();
}

} // namespace TarnelCore
