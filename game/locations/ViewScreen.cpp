/*
 * Builds a base projection from the world size and a view projection copied from it, and reads the
 * zoom floor and the maximum zoom from the project settings. Each calc pass advances the automatic
 * scroll, the zoom animation and the zoom controller's relaxation by the frame time. Every zoom
 * change goes through SetZoomAt, which sets the view zoom and then shifts the centre so that the
 * anchor stays in place. Centre changes act on the view projection's world view through
 * ApplyViewCenter, or through MoveViewCenter when a running scroll must stop. RenderMargins covers
 * in black whatever the view shows outside the base projection's world.
 */
#include "game/locations/ViewScreen.h"

#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/shell/Window.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {

namespace {

const zyn::Color c_MarginColor(0, 0, 0, 255);

} // namespace

ViewScreen::ViewScreen(zyn::GameContext & context, zyn::ProgressInfo progress, const zyn::TScreenSettings & settings,
                       const zyn::PointT<float> & worldSize)
    : zyn::TScreen(context, progress, settings),
      m_pBaseProjection(new zyn::WorldProjection(zyn::RectT<float>(0.0f, 0.0f, worldSize.x, worldSize.y))),
      m_AutoScroll(*this),
      m_ZoomAnimation(*this),
      m_pMarginFill(new zyn::FillRect(GetRenderer(), 0.0f, 0.0f, c_MarginColor)),
      m_ZoomController(*this)
{
    m_pBaseProjection->GetViewport().SetRatioMode(zyn::e_ViewportRatio::Cut);
    m_pViewProjection = new zyn::WorldProjection(*m_pBaseProjection);
    const zyn::RefCounterPtr<zyn::SettingsNode> parameters = zyn::EasySettings("project/LocationParameters");
    // Zoom 1 must stay possible: it is where the view starts and where ResetZoom returns.
    m_ZoomFloor = parameters->GetFloat("MinZoomLimit", 1.0f);
    // A floor of 0, below 0 or not finite falls back to 1.
    if (!std::isfinite(m_ZoomFloor) || m_ZoomFloor <= 0.0f) {
        m_ZoomFloor = 1.0f;
    }
    m_MaxZoom = parameters->GetFloat("MaxZoom", 5.0f);
}

ViewScreen::~ViewScreen() = default;

zyn::WorldProjection & ViewScreen::GetWorldProjection() const
{
    return *m_pViewProjection;
}

void ViewScreen::CalcScene()
{
    zyn::TScreen::CalcScene();
    const float frameTime = GetClock().GetTimeDelta();
    m_AutoScroll.Update(frameTime);
    m_ZoomAnimation.Update(frameTime);
    m_ZoomController.Relax(frameTime);
}

zyn::PointT<float> ViewScreen::GetViewCenter() const
{
    return m_pViewProjection->GetWorldView().GetViewCenter();
}

void ViewScreen::ApplyViewCenter(const zyn::PointT<float> & center)
{
    m_pViewProjection->GetWorldView().SetViewCenter(center);
}

void ViewScreen::MoveViewCenter(const zyn::PointT<float> & center)
{
    m_AutoScroll.Stop();
    ApplyViewCenter(center);
}

bool ViewScreen::IsFinite(const zyn::PointT<float> & point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

void ViewScreen::ScrollTo(const zyn::PointT<float> & point, int speedMode, float customSpeed)
{
    // Scripts compute their points; one that is not a number would lose the view for good.
    if (!IsFinite(point)) {
        return;
    }
    if (speedMode == ViewSpeedInstant) {
        MoveViewCenter(point);
        return;
    }
    m_AutoScroll.Start(point, speedMode, customSpeed);
}

void ViewScreen::ZoomTo(int speedMode, const zyn::PointT<float> & worldPoint, float zoom, float customSpeed)
{
    if (!std::isfinite(zoom) || !IsFinite(worldPoint)) {
        return;
    }
    if (speedMode == ViewSpeedInstant) {
        // The animation is ended, and its end reported, before the jump, so it cannot move the
        // zoom again on the next calc pass.
        m_ZoomAnimation.Stop();
        // The anchor is the point's current window position, so the point stays where it is shown.
        SetZoomAt(zoom, worldPoint, GetCoordConv().WorldToWindowFloat(worldPoint));
        return;
    }
    m_ZoomAnimation.Start(zoom, worldPoint, speedMode, customSpeed);
}

void ViewScreen::SetZoomAt(float zoom, const zyn::PointT<float> & worldAnchor,
                           const zyn::PointT<float> & windowAnchor)
{
    if (!std::isfinite(zoom)) {
        return;
    }
    // The floor holds for every zoom change, whether animated or instant.
    zoom = std::max(zoom, m_ZoomFloor);
    // An unchanged zoom returns before any shift, so the centre does not move either.
    if (zoom == m_Zoom) {
        return;
    }
    m_Zoom = zoom;
    m_pViewProjection->GetWorldView().SetViewZoom(zoom);
    // Finds the world point now under the window anchor and shifts the centre by the gap; e.g.
    // with the anchor at world x 100, if x 90 lies under it after the zoom, the centre moves by
    // +10 and x 100 is back under it.
    const zyn::PointT<float> under = GetCoordConv().WindowFloatToWorld(windowAnchor);
    ApplyViewCenter(GetViewCenter() + (worldAnchor - under));
}

void ViewScreen::ResetZoom()
{
    const zyn::PointT<float> center = GetViewCenter();
    // The centre's own window position is the anchor, so only the zoom changes; the clamp then
    // moves the centre through MoveViewCenter, which also stops any automatic scroll.
    SetZoomAt(1.0f, center, GetCoordConv().WorldToWindowFloat(center));
    ClampViewCenter();
}

zyn::RectT<float> ViewScreen::GetShownWorld(zyn::WorldProjection & projection) const
{
    zyn::RectT<float> world;
    projection.GetMapRects(GetWindow().GetVideoModeSize(), &world, nullptr);
    return world;
}

zyn::RectT<float> ViewScreen::GetScrollBounds() const
{
    const zyn::RectT<float> base = GetShownWorld(*m_pBaseProjection);
    const zyn::RectT<float> view = GetShownWorld(*m_pViewProjection);
    // The view's half extent is taken off each side of the base; e.g. a base 1360 wide and a view
    // 680 wide give a centre range of 340 to 1020.
    const float halfWidth = view.GetWidth() / 2;
    const float halfHeight = view.GetHeight() / 2;
    return zyn::RectT<float>(base.left + halfWidth, base.top + halfHeight, base.right - halfWidth,
                             base.bottom - halfHeight);
}

zyn::PointT<float> ViewScreen::ClampToScrollBounds(const zyn::PointT<float> & point) const
{
    const zyn::RectT<float> bounds = GetScrollBounds();
    // The point is clamped with min and then max; e.g. bounds of 340 to 1020 pull x 1200 to 1020
    // and x 100 to 340.
    return zyn::PointT<float>(std::max(bounds.left, std::min(point.x, bounds.right)),
                              std::max(bounds.top, std::min(point.y, bounds.bottom)));
}

void ViewScreen::ClampViewCenter()
{
    MoveViewCenter(ClampToScrollBounds(GetViewCenter()));
}

void ViewScreen::RenderMargins()
{
    const zyn::RectT<float> base = GetShownWorld(*m_pBaseProjection);
    const zyn::RectT<float> view = GetShownWorld(*m_pViewProjection);
    zyn::Renderer & renderer = GetRenderer();
    // The margins are given in the view's world coordinates, so the renderer draws them with the
    // view projection and gets the previous projection back at the end.
    const zyn::RefCounterPtr<zyn::WorldProjection> previous = renderer.SetWorldProjection(m_pViewProjection.Get());
    // One unit beyond the gap on the open sides, so that no seam shows at fractional scales.
    if (view.top < base.top) {
        // The top and bottom strips span the view's full width and the side strips its full
        // height, so the corners are covered twice rather than left open.
        FillMargin(view.left - 1, view.top - 1, view.right + 1, base.top);
    }
    if (view.bottom > base.bottom) {
        FillMargin(view.left - 1, base.bottom, view.right + 1, view.bottom + 1);
    }
    if (view.left < base.left) {
        FillMargin(view.left - 1, view.top - 1, base.left, view.bottom + 1);
    }
    if (view.right > base.right) {
        FillMargin(base.right, view.top - 1, view.right + 1, view.bottom + 1);
    }
    renderer.SetWorldProjection(previous.Get());
}

void ViewScreen::FillMargin(float left, float top, float right, float bottom)
{
    m_pMarginFill->Placement().SetPosition(left, top, zyn::e_ValueTerm::Term0);
    m_pMarginFill->SetSize(right - left, bottom - top);
    m_pMarginFill->Render();
}

} // namespace TarnelCore
