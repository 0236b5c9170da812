#pragma once

#include "engine/runtime/Point.h"
#include "game/locations/ViewSpeeds.h"

namespace TarnelCore {

class ViewScreen;

// Zooms the view toward a target by a constant factor per second while keeping one world
// point at its place in the window. The speeds are those of "project/Effects/LocationZoom":
// a speed of 2 doubles or halves the zoom each second.
class LocationZoom {
public:
    explicit LocationZoom(ViewScreen & owner);
    LocationZoom(const LocationZoom &) = delete;
    LocationZoom & operator=(const LocationZoom &) = delete;

    // Replaces a running animation; worldPoint stays where the window shows it now. A target
    // below the view's zoom floor is raised to it, since the view could never reach it.
    void Start(float zoom, const zyn::PointT<float> & worldPoint, int speedMode, float customSpeed);
    void Update(float frameTime);
    // Ends a running animation where the zoom stands, as if it had arrived, so that whoever
    // waits for it goes on.
    void Stop();

    bool IsActive() const { return m_Active; }
    float GetTarget() const { return m_Target; }

private:
    ViewScreen & m_Owner;
    float m_Target = 1.0f;
    zyn::PointT<float> m_WorldAnchor;
    zyn::PointT<float> m_WindowAnchor;
    bool m_Active = false;
    ViewSpeeds m_Speeds;
    float m_Speed = 1.0f;
};

} // namespace TarnelCore
