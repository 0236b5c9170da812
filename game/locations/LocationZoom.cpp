/*
 * Animates the owner's zoom geometrically toward a target, one step for each Update that the
 * owner's calc pass makes. The world anchor is kept under its starting window position through
 * SetZoomAt. Start reports the start to the owner at once, and arrival or Stop reports the end.
 */
#include "game/locations/LocationZoom.h"

#include "game/locations/ViewScreen.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {

LocationZoom::LocationZoom(ViewScreen & owner)
    : m_Owner(owner), m_Speeds("project/Effects/LocationZoom", "SlowZoomSpeed", "NormalZoomSpeed", "FastZoomSpeed")
{
}

void LocationZoom::Start(float zoom, const zyn::PointT<float> & worldPoint, int speedMode, float customSpeed)
{
    m_Target = std::max(zoom, m_Owner.GetZoomFloor());
    m_WorldAnchor = worldPoint;
    // The window position is taken once, before any step, and held for the whole animation.
    m_WindowAnchor = m_Owner.GetCoordConv().WorldToWindowFloat(worldPoint);
    m_Speed = m_Speeds.ForMode(speedMode, customSpeed);
    m_Active = true;
    m_Owner.OnZoomStarted();
}

void LocationZoom::Update(float frameTime)
{
    if (!m_Active) {
        return;
    }
    const float zoom = m_Owner.GetZoom();
    // Zooming in multiplies by the speed per second, zooming out by its inverse; e.g. speed 2 from
    // zoom 1 toward 3 over a 0.5 s frame gives 1 * 2^0.5, about 1.41.
    const float direction = m_Target > zoom ? 1.0f : -1.0f;
    // A factor of 1 or less per second would never get there: such an animation arrives at once.
    const float factor = direction > 0.0f ? m_Speed : 1.0f / m_Speed;
    float next = m_Speed > 1.0f ? zoom * std::pow(factor, frameTime) : m_Target;
    // Multiplying by the direction lets one comparison catch reaching or passing the target from
    // either side, and it also counts a target equal to the current zoom as arrived.
    const bool arrived = direction * next >= direction * m_Target;
    if (arrived) {
        next = m_Target;
        m_Active = false;
    }
    m_Owner.SetZoomAt(next, m_WorldAnchor, m_WindowAnchor);
    if (arrived) {
        m_Owner.OnZoomFinished();
    }
}

void LocationZoom::Stop()
{
    if (!m_Active) {
        return;
    }
    m_Active = false;
    m_Owner.OnZoomFinished();
}

} // namespace TarnelCore
