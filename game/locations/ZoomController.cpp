/*
 * Turns right-button drags and two-finger pinches into zoom changes of the view screen, and eases
 * a zoom left outside [1, maximum] back inside. The constructor reads both gestures' ranges from
 * the location parameters and registers for touch input, and for mouse input only if that is
 * enabled. A mouse drag measures from the press and zooms from the zoom at the press, while a
 * pinch measures each touch event against the previous one and builds on the last result. Relax
 * runs each frame and waits until the screen is not zooming and no gesture flag is set.
 */
#include "game/locations/ZoomController.h"

#include "engine/graphics/view/CoordConv.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "game/locations/ViewScreen.h"
#include "game/locations/ViewSpeeds.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {

namespace {

constexpr float c_MinZoom = 1.0f;
constexpr float c_DefaultMouseRatio = 0.005f;
constexpr float c_DefaultOuterDivider = 10.0f;

// A ratio or divider of 0 would divide by zero in the elastic range, and one below 0 would
// turn the zoom against the hand: the default takes its place. The check of the settings
// names such a number, in the words of its row, with its file and line.
float ReadDivisor(const zyn::SettingsNode & node, const char * key, float defaultValue)
{
    const float value = node.GetFloat(key, defaultValue);
    return value > 0.0f ? value : defaultValue;
}

float Length(const zyn::PointT<int> & vector)
{
    return std::hypot(static_cast<float>(vector.x), static_cast<float>(vector.y));
}

zyn::PointT<int> Midpoint(const zyn::PointT<int> & a, const zyn::PointT<int> & b)
{
    return zyn::PointT<int>((a.x + b.x) / 2, (a.y + b.y) / 2);
}

bool IsDown(const zyn::TouchInfo & touch)
{
    return touch.GetTouchPhase() != zyn::e_TouchPhase::Ended && touch.GetTouchPhase() != zyn::e_TouchPhase::Cancelled;
}

struct ZoomRanges {
    float mouseRatio;
    float mouseDivider;
    float pinchRatio;
    float pinchDivider;
};

ZoomRanges ReadRanges(const zyn::SettingsNode & node)
{
    ZoomRanges ranges{};
    ranges.mouseRatio = ReadDivisor(node, "DragZoomRatio_PC", c_DefaultMouseRatio);
    ranges.mouseDivider = ReadDivisor(node, "DragZoomRatioOutDiv_PC", c_DefaultOuterDivider);
    ranges.pinchRatio = ReadDivisor(node, "PinchZoomRatio_iOS", ranges.mouseRatio);
    // The pinch's outer stiffness follows the mouse's unless set: a pinch pulled beyond the
    // range then feels like a mouse drag pulled beyond it.
    ranges.pinchDivider = ReadDivisor(node, "PinchZoomRatioOutDiv_iOS", ranges.mouseDivider);
    return ranges;
}

} // namespace

ZoomController::ZoomController(ViewScreen & screen)
    : m_Screen(screen), m_MouseRange(0.0f, 0.0f), m_PinchRange(0.0f, 0.0f)
{
    const zyn::RefCounterPtr<zyn::SettingsNode> parameters = zyn::EasySettings("project/LocationParameters");
    const ZoomRanges ranges = ReadRanges(*parameters);
    // The second argument is the ratio over its divider, so the defaults give 0.005 / 10 = 0.0005;
    // ReadDivisor keeps every divider above 0.
    m_MouseRange = ElasticRange(ranges.mouseRatio, ranges.mouseRatio / ranges.mouseDivider);
    m_PinchRange = ElasticRange(ranges.pinchRatio, ranges.pinchRatio / ranges.pinchDivider);
    m_Screen.GetTouchInput().AddSink(*this);
    if (parameters->GetValue<bool>("EnableMouseZoom", false)) {
        m_Screen.GetMouseInput().AddSink(*this);
    }
}

ZoomController::~ZoomController()
{
    m_Screen.GetTouchInput().RemoveSink(*this);
    m_Screen.GetMouseInput().RemoveSink(*this);
}

void ZoomController::OnMouseButtonDown(zyn::MouseInput & /*input*/, const zyn::MouseInputButtonEvent & event)
{
    // Each press reassigns the flag, so any other button pressed during a right drag ends it. A
    // right drag starts from the zoom and the world point under the cursor at the press.
    m_MouseZooming = event.GetButton() == zyn::e_MouseButton::Right && m_Screen.IsZoomEnabled();
    if (!m_MouseZooming) {
        return;
    }
    m_StartZoom = m_Screen.GetZoom();
    m_MouseStart = event.GetHitTestInfo().GetMousePosition();
    m_ZoomCenter = m_Screen.GetCoordConv().WindowToWorld(m_MouseStart);
}

void ZoomController::OnMouseMove(zyn::MouseInput & /*input*/, const zyn::MouseHitTestInfo & info)
{
    // Zoom turned off mid-drag ends the drag until the next right press.
    m_MouseZooming = m_MouseZooming && m_Screen.IsZoomEnabled();
    if (!m_MouseZooming) {
        return;
    }
    // Only the horizontal offset from the press counts, and each move computes the zoom afresh
    // from m_StartZoom instead of stepping it.
    const float distance = static_cast<float>(info.GetMousePosition().x - m_MouseStart.x);
    const float zoom = m_MouseRange.Apply(distance, m_StartZoom, c_MinZoom, m_Screen.GetMaxZoom());
    m_Screen.ZoomTo(ViewSpeedInstant, m_ZoomCenter, zoom, 0.0f);
}

void ZoomController::OnMouseButtonUp(zyn::MouseInput & /*input*/, const zyn::MouseInputButtonEvent & event)
{
    if (event.GetButton() == zyn::e_MouseButton::Right) {
        m_MouseZooming = false;
    }
}

void ZoomController::OnMouseLeave(zyn::MouseInput & /*input*/)
{
    m_MouseZooming = false;
}

int ZoomController::TakeTouchesDown(const std::vector<zyn::TouchInfo> & touches, zyn::PointT<int> (&points)[2])
{
    int taken = 0;
    for (const zyn::TouchInfo & touch : touches) {
        // Touches keep their list order and at most two are taken, so with three fingers down the
        // first two in the list pinch.
        if (taken < 2 && IsDown(touch)) {
            points[taken++] = touch.GetHitTestInfo().GetMousePosition();
        }
    }
    return taken;
}

void ZoomController::BeginPinch(const std::vector<zyn::TouchInfo> & touches)
{
    zyn::PointT<int> points[2];
    // TakeTouchesDown stops at two, so == 2 means at least two fingers are down.
    m_PinchCandidate = m_Screen.IsZoomEnabled() && TakeTouchesDown(touches, points) == 2;
    if (!m_PinchCandidate) {
        return;
    }
    m_StartZoom = m_Screen.GetZoom();
    m_PinchPoints[0] = points[0];
    m_PinchPoints[1] = points[1];
}

void ZoomController::OnTouchesBegan(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & touches)
{
    BeginPinch(touches);
}

void ZoomController::OnTouchesMoved(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & touches)
{
    if (!m_PinchCandidate) {
        // A second finger that lands later, or zoom turned back on, starts the pinch here; this
        // event only records the start and zooms nothing.
        BeginPinch(touches);
        return;
    }
    zyn::PointT<int> current[2];
    if (TakeTouchesDown(touches, current) != 2 || !m_Screen.IsZoomEnabled()) {
        // With a finger lifted or zoom off the pinch is dropped, and the next move begins it again
        // if two fingers are down.
        m_PinchCandidate = false;
        return;
    }
    PinchStep(current[0], current[1]);
}

void ZoomController::PinchStep(const zyn::PointT<int> & first, const zyn::PointT<int> & second)
{
    // Both numbers are changes since the previous touch event: fingers 100 px apart that move to
    // 110 px give a spread of 10, which zooms with a midpoint shift of 3 and counts as a scroll
    // with a shift of 20. Neither number depends on which touch came first.
    const float spread = Length(first - second) - Length(m_PinchPoints[0] - m_PinchPoints[1]);
    const zyn::PointT<int> midpoint = Midpoint(first, second);
    const float shift = Length(midpoint - Midpoint(m_PinchPoints[0], m_PinchPoints[1]));
    // Fingers that move along together more than they spread are scrolling, not pinching.
    if (shift < std::fabs(spread)) {
        m_Pinching = true;
        const float zoom = m_PinchRange.Apply(spread, m_StartZoom, c_MinZoom, m_Screen.GetMaxZoom());
        m_ZoomCenter = m_Screen.GetCoordConv().WindowToWorld(midpoint);
        m_Screen.ZoomTo(ViewSpeedInstant, m_ZoomCenter, zoom, 0.0f);
        m_StartZoom = zoom;
    }
    // The reference points move on even after a scroll step, so that step's spread is never
    // carried into a later one; each zoomed result also becomes the base of the next step.
    m_PinchPoints[0] = first;
    m_PinchPoints[1] = second;
}

void ZoomController::EndPinch()
{
    m_PinchCandidate = false;
    m_Pinching = false;
}

void ZoomController::OnTouchesEnded(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & /*touches*/)
{
    // Any ended touch drops the pinch, even with two fingers still down; the next move starts it
    // again.
    EndPinch();
}

void ZoomController::OnTouchesCancelled(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & /*touches*/)
{
    EndPinch();
}

void ZoomController::Relax(float dt)
{
    if (m_Screen.IsZooming() || m_MouseZooming || m_PinchCandidate || m_Pinching) {
        return;
    }
    const float zoom = m_Screen.GetZoom();
    float relaxed = zoom;
    if (zoom < c_MinZoom) {
        // The step is capped at the gap, so the zoom lands on the bound: at 0.995 with dt 0.016 it
        // moves by 0.005, to exactly 1.
        relaxed = zoom + std::min(dt, c_MinZoom - zoom);
    } else if (zoom > m_Screen.GetMaxZoom()) {
        relaxed = zoom - std::min(dt, zoom - m_Screen.GetMaxZoom());
    }
    // Inside the range ZoomTo is not called; outside it the zoom centres on m_ZoomCenter, the
    // world point of the last gesture.
    if (relaxed != zoom) {
        m_Screen.ZoomTo(ViewSpeedInstant, m_ZoomCenter, relaxed, 0.0f);
    }
}

} // namespace TarnelCore
