#pragma once

#include "engine/runtime/Point.h"
#include "game/locations/ViewSpeeds.h"

namespace TarnelCore {

class ViewScreen;

// Carries the view's centre to a target at a constant speed, one step per frame. The speeds
// are those of "project/Effects/LocationAutoScroll".
class LocationAutoScroll {
public:
    explicit LocationAutoScroll(ViewScreen & owner);
    LocationAutoScroll(const LocationAutoScroll &) = delete;
    LocationAutoScroll & operator=(const LocationAutoScroll &) = delete;

    // Replaces a running scroll. The target is pulled into the scroll bounds first.
    void Start(const zyn::PointT<float> & point, int speedMode, float customSpeed);
    void Update(float frameTime);
    // Ends a running scroll where the view stands, as if it had arrived, so that whoever
    // waits for it goes on.
    void Stop();

    bool IsActive() const { return m_Active; }
    const zyn::PointT<float> & GetTarget() const { return m_Target; }

private:
    // Seconds until the target at the current velocity, measured along the axis that moves.
    float RemainingTime(const zyn::PointT<float> & center) const;

    ViewScreen & m_Owner;
    bool m_Active = false;
    zyn::PointT<float> m_Target;
    ViewSpeeds m_Speeds;
    zyn::PointT<float> m_Velocity;
};

} // namespace TarnelCore
