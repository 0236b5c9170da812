#pragma once

#include "engine/screens/TScreen.h"
#include "game/locations/LocationAutoScroll.h"
#include "game/locations/LocationZoom.h"
#include "game/locations/ZoomController.h"

namespace zyn {
class FillRect;
class WorldProjection;
} // namespace zyn

namespace TarnelCore {

// A described screen over a world larger than the window once it is zoomed in: a fixed base
// projection of the whole world and a movable, zoomable view projection, which is the
// screen's world projection and so what drawing and hit tests use. Scripts and the game
// scroll and zoom it by animation or at once; the view centre is kept inside the bounds
// that keep the view within the world.
class ViewScreen : public zyn::TScreen {
public:
    // worldSize: the world that the base projection shows, fitted to the window with the
    // parts that stick out cut.
    ViewScreen(zyn::GameContext & context, zyn::ProgressInfo progress, const zyn::TScreenSettings & settings,
               const zyn::PointT<float> & worldSize);
    ~ViewScreen() override;

    zyn::WorldProjection & GetWorldProjection() const override;
    // The screen's events and objects, then the automatic scroll, the zoom animation and
    // the relaxation of a zoom that the player pulled beyond its range.
    void CalcScene() override;

    virtual bool IsScrollEnabled() const { return true; }
    virtual bool IsZoomEnabled() const { return true; }

    // speedMode: e_ViewSpeedMode. Instant stops a running scroll and puts the centre on the
    // point as it is, unbounded. A point that is not finite is ignored.
    void ScrollTo(const zyn::PointT<float> & point, int speedMode, float customSpeed);
    // Instant stops a running zoom animation and zooms at once; worldPoint keeps its place
    // in the window either way. A zoom or point that is not finite is ignored.
    void ZoomTo(int speedMode, const zyn::PointT<float> & worldPoint, float zoom, float customSpeed);
    // Zooms so that worldAnchor comes to lie under windowAnchor; a zoom below the floor is
    // raised to it.
    void SetZoomAt(float zoom, const zyn::PointT<float> & worldAnchor, const zyn::PointT<float> & windowAnchor);
    // Zoom 1 about the view centre, then the centre back into its bounds.
    void ResetZoom();
    // The rectangle in which the view centre keeps the view inside the base area; a single
    // point at zoom 1, and inverted (left beyond right) while the view shows more than it.
    zyn::RectT<float> GetScrollBounds() const;
    // The point pulled into the scroll bounds; where they are inverted, left and top win.
    zyn::PointT<float> ClampToScrollBounds(const zyn::PointT<float> & point) const;
    void ClampViewCenter();
    // Stops a running automatic scroll and puts the centre on the point: every change of
    // the view that does not come from the scroll itself goes this way.
    void MoveViewCenter(const zyn::PointT<float> & center);
    // Opaque black over the parts of the view outside the base area.
    void RenderMargins();

    bool IsZooming() const { return m_ZoomAnimation.IsActive(); }
    bool IsAutoScrolling() const { return m_AutoScroll.IsActive(); }
    zyn::PointT<float> GetViewCenter() const;
    float GetZoom() const { return m_Zoom; }
    // "MinZoomLimit" of "project/LocationParameters" (1 when missing), and "MaxZoom" (5).
    float GetZoomFloor() const { return m_ZoomFloor; }
    float GetMaxZoom() const { return m_MaxZoom; }
    zyn::WorldProjection & GetBaseProjection() const { return *m_pBaseProjection; }
    const ZoomController & GetZoomController() const { return m_ZoomController; }

protected:
    // The automatic scroll and the zoom animation report their start and their end here.
    virtual void OnScrollStarted() {}
    virtual void OnScrollFinished() {}
    virtual void OnZoomStarted() {}
    virtual void OnZoomFinished() {}

private:
    friend class LocationAutoScroll;
    friend class LocationZoom;

    static bool IsFinite(const zyn::PointT<float> & point);
    // Sets the centre with no shift and tells the projection's users.
    void ApplyViewCenter(const zyn::PointT<float> & center);
    // The world rectangle that the projection shows in the window.
    zyn::RectT<float> GetShownWorld(zyn::WorldProjection & projection) const;
    void FillMargin(float left, float top, float right, float bottom);

    zyn::RefCounterPtr<zyn::WorldProjection> m_pBaseProjection;
    zyn::RefCounterPtr<zyn::WorldProjection> m_pViewProjection;
    float m_Zoom = 1.0f;
    float m_ZoomFloor;
    float m_MaxZoom;
    LocationAutoScroll m_AutoScroll;
    LocationZoom m_ZoomAnimation;
    zyn::RefCounterPtr<zyn::FillRect> m_pMarginFill;
    // Last: it registers with the screen's inputs once the rest is built.
    ZoomController m_ZoomController;
};

} // namespace TarnelCore
