/*
 * Recognises swipes and circular strokes from touch input, and optionally from the mouse, on one
 * screen, and signals them to gesture sinks. A press resets the tracking at the centroid of the
 * touching points. Each move adds to the centroid's path length, the change in the points' spread
 * and the turning angle. CheckGesture accepts a stroke that is long enough or has turned far
 * enough, provided its spread changed less than its path length, and classifies it as a rotation,
 * horizontal or vertical. A single-touch, non-rotating swipe fires during the move at most once
 * per press, and the release fires whatever the moves have not already fired.
 */
#include "engine/screens/SwipeGesture.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/screens/Screen.h"

#include <cmath>

namespace zyn {
namespace {

constexpr float c_TwoPi = 6.2831854820251465f;
constexpr float c_HalfPi = 1.5707963705062866f;
constexpr float c_ThreeHalvesPi = 4.71238899230957f;
constexpr float c_HalfCircle = 3.1415927f;
constexpr float c_Tolerance = 0.00001f;

int Sign(float value)
{
    // Values within 0.00001 of zero count as 0.
    return value < -c_Tolerance ? -1 : value > c_Tolerance ? 1 : 0;
}

float Distance(const PointT<int> & a, const PointT<int> & b)
{
    return std::hypot(static_cast<float>(a.x - b.x), static_cast<float>(a.y - b.y));
}

// |numerator / denominator| > 0.5, with a zero denominator an infinite ratio and 0 / 0 zero.
bool IsMostly(float numerator, float denominator)
{
    // For example, dx 10 with dy 0 counts as mostly dx, while 0 against 0 does not.
    if (denominator == 0.0f) {
        return numerator != 0.0f;
    }
    return std::fabs(numerator / denominator) > 0.5f;
}

int DirectionSign(float value)
{
    return value < 0.0f ? -1 : value > 0.0f ? 1 : 0;
}

} // namespace

SwipeGesture::SwipeGesture(Screen & screen, bool listenToMouse) : m_pScreen(&screen), m_ListenToMouse(listenToMouse)
{
    const RefCounterPtr<SettingsNode> node = EasySettings("project/GameParameters/Gestures");
    m_MaxDuration = node->GetFloat("SwipeMaxDuration", 0.5f);
    m_MinDistance = node->GetFloat("SwipeMinDistance", 25.0f);
    // The setting is read in degrees and stored in radians, so the default of 180 becomes π.
    m_MinAngle = node->GetFloat("SwipeMinAngle", 180.0f) * 3.1415926535f / 180.0f;
    if (m_ListenToMouse) {
        screen.GetMouseInput().AddSink(*this);
    }
    screen.GetTouchInput().AddSink(*this);
    screen.GetEvents().AddSink(*this);
    m_StartTime = SystemInfo::Instance().GetTime();
}

SwipeGesture::~SwipeGesture()
{
    if (m_ListenToMouse) {
        m_pScreen->GetMouseInput().RemoveSink(*this);
    }
    m_pScreen->GetTouchInput().RemoveSink(*this);
    m_pScreen->GetEvents().RemoveSink(*this);
}

bool SwipeGesture::CheckGesture(const PointT<int> & end, GestureEvent * event)
{
    // Without a press in progress there is no gesture, and the event reports no touches.
    if (!m_Pressed) {
        if (event) {
            event->touchCount = 0;
        }
        return false;
    }
    if (event) {
        event->touchCount = m_TouchCount;
    }
    return CheckGesture(m_Start, end, SystemInfo::Instance().GetTime() - m_StartTime, event);
}

bool SwipeGesture::CheckGesture(const PointT<int> & start, const PointT<int> & end, double, GestureEvent * event) const
{
    // For example, with a minimum distance of 25, a stroke from (0, 0) to (20, 15) measures
    // exactly 25 and passes.
    if (!(Distance(start, end) >= m_MinDistance || std::fabs(m_RotationSum) >= m_MinAngle)) {
        return false;
    }
    // Strokes whose spread changed at least as much as the centroid travelled are rejected. A
    // stroke with no path also fails here, since 0 < 0 is false.
    if (!(m_SpreadChange < m_PathLength)) {
        return false;
    }
    if (!event) {
        return true;
    }
    event->start = start;
    event->end = end;
    // A total turn of at least half a circle makes the gesture a rotation in the turn's sign, and
    // such a gesture has no direction.
    event->rotation = std::fabs(m_RotationSum) >= c_HalfCircle ? Sign(m_RotationSum) : 0;
    if (event->rotation != 0) {
        event->horizontal = 0;
        event->vertical = 0;
        return true;
    }
    // The differences are start minus end, so a move left gives a positive dx. For example, (100,
    // 50) to (40, 60) gives dx 60 and dy -10, hence horizontal 1 and vertical 0, because 10 / 60
    // is not above 0.5.
    const float dx = static_cast<float>(start.x - end.x);
    const float dy = static_cast<float>(start.y - end.y);
    event->horizontal = IsMostly(dx, dy) ? DirectionSign(dx) : 0;
    event->vertical = IsMostly(dy, dx) ? DirectionSign(dy) : 0;
    return true;
}

PointT<int> SwipeGesture::MeasureMove(const std::vector<PointT<int>> & points)
{
    const int count = static_cast<int>(points.size());
    long long sumX = 0;
    long long sumY = 0;
    float spread = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        sumX += points[i].x;
        sumY += points[i].y;
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            spread = std::fmax(spread, Distance(points[i], points[j]));
        }
    }
    // Integer division truncates the centroid toward zero.
    const PointT<int> centre(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
    // Path and spread are measured from m_Last, the previous centroid, and from the previous
    // spread.
    m_PathLength += Distance(centre, m_Last);
    m_SpreadChange += std::fabs(spread - m_LastSpread);
    m_LastSpread = spread;
    return centre;
}

void SwipeGesture::MeasureAngle(const PointT<int> & centre)
{
    // The direction of the step from the last centroid, brought into [0, 2π).
    const float angle = std::fmod(
        std::atan2(static_cast<float>(centre.y - m_Last.y), static_cast<float>(centre.x - m_Last.x)) + c_TwoPi,
        c_TwoPi);
    // The first step after a press only records its direction and adds no rotation.
    if (m_Last == m_Start && m_RotationSum == 0.0f) {
        m_LastAngle = angle;
        return;
    }
    float delta = angle - m_LastAngle;
    // A step across angle 0 is unwrapped. For example, a last angle of 6.0 and a new angle of 0.2
    // give -5.8 + 2π ≈ 0.48.
    if (angle < c_HalfPi && m_LastAngle > c_ThreeHalvesPi) {
        delta += c_TwoPi;
    } else if (angle > c_ThreeHalvesPi && m_LastAngle < c_HalfPi) {
        delta -= c_TwoPi;
    }
    // A turn against the sign of the sum so far resets it to 0. A sum of 0 takes any nonzero turn.
    if (Sign(m_RotationSum) + Sign(delta) != 0) {
        m_RotationSum += delta;
    } else {
        m_RotationSum = 0.0f;
    }
    m_LastAngle = angle;
}

void SwipeGesture::GetTouchesPos(const std::vector<TouchInfo> & touches, std::vector<PointT<int>> & points)
{
    points.clear();
    for (const TouchInfo & touch : touches) {
        points.push_back(touch.GetHitTestInfo().GetMousePosition());
    }
}

void SwipeGesture::OnDown(const std::vector<PointT<int>> & points, int touchCount)
{
    m_Pressed = true;
    m_Fired = false;
    m_RotationSum = 0.0f;
    m_LastAngle = 0.0f;
    m_PathLength = 0.0f;
    m_SpreadChange = 0.0f;
    m_LastSpread = 0.0f;
    const PointT<int> centre = MeasureMove(points);
    m_Start = centre;
    m_Last = centre;
    // MeasureMove measured against the stale m_Last, so path and spread are zeroed again.
    // m_LastSpread keeps the spread of the pressed points.
    m_PathLength = 0.0f;
    m_SpreadChange = 0.0f;
    m_StartTime = SystemInfo::Instance().GetTime();
    m_TouchCount = touchCount;
}

void SwipeGesture::OnMove(const std::vector<PointT<int>> & points)
{
    if (!m_Pressed || points.empty()) {
        return;
    }
    const PointT<int> centre = MeasureMove(points);
    // A move that leaves the centroid in place changes neither the angle nor m_Last.
    if (centre == m_Last) {
        return;
    }
    MeasureAngle(centre);
    m_Last = centre;
    GestureEvent event;
    const double duration = SystemInfo::Instance().GetTime() - m_StartTime;
    // While moving, only a single-touch, non-rotating swipe fires, and only once until the press
    // is re-armed.
    if (CheckGesture(m_Start, centre, duration, &event) && m_TouchCount < 2 && !m_Fired && event.rotation == 0) {
        event.touchCount = m_TouchCount;
        FireEvent(event);
    }
}

void SwipeGesture::OnUp(const std::vector<PointT<int>> & points)
{
    if (!m_Pressed || points.empty()) {
        return;
    }
    const PointT<int> centre = MeasureMove(points);
    // The press ends before the check. The release fires unless a single-touch swipe already fired
    // during the moves.
    m_Pressed = false;
    GestureEvent event;
    const double duration = SystemInfo::Instance().GetTime() - m_StartTime;
    if (CheckGesture(m_Start, centre, duration, &event) && (!m_Fired || m_TouchCount > 1 || event.rotation != 0)) {
        event.touchCount = m_TouchCount;
        FireEvent(event);
    }
}

void SwipeGesture::FireEvent(const GestureEvent & event)
{
    m_Fired = true;
    // The local pointer keeps a reference to the gesture for the length of the signal, so a sink
    // that releases the gesture does not end its life during the call.
    const RefCounterPtr<SwipeGesture> self(this);
    Signal(&GestureEventSink::OnGesture, *this, event);
}

void SwipeGesture::OnMouseButtonDown(MouseInput &, const MouseInputButtonEvent & event)
{
    if (m_Pressed) {
        // Each extra mouse button pressed during a press raises the touch count, so the release is
        // handled as multi-touch.
        ++m_TouchCount;
        return;
    }
    m_Points.assign(1, event.GetHitTestInfo().GetMousePosition());
    OnDown(m_Points, 1);
}

void SwipeGesture::OnMouseButtonUp(MouseInput &, const MouseInputButtonEvent & event)
{
    m_Points.assign(1, event.GetHitTestInfo().GetMousePosition());
    OnUp(m_Points);
}

void SwipeGesture::OnMouseMove(MouseInput &, const MouseHitTestInfo & info)
{
    m_Points.assign(1, info.GetMousePosition());
    OnMove(m_Points);
}

void SwipeGesture::OnMouseLeave(MouseInput &)
{
    // Leaving the screen drops the press without firing anything.
    m_Pressed = false;
}

void SwipeGesture::OnTouchesBegan(TouchInput &, const std::vector<TouchInfo> & touches)
{
    GetTouchesPos(touches, m_Points);
    if (!m_Points.empty()) {
        OnDown(m_Points, static_cast<int>(m_Points.size()));
    }
}

void SwipeGesture::OnTouchesMoved(TouchInput &, const std::vector<TouchInfo> & touches)
{
    // A touch added during the moves re-arms firing for the press.
    if (static_cast<int>(touches.size()) > m_TouchCount) {
        m_Fired = false;
    }
    m_TouchCount = static_cast<int>(touches.size());
    GetTouchesPos(touches, m_Points);
    OnMove(m_Points);
}

void SwipeGesture::OnTouchesEnded(TouchInput &, const std::vector<TouchInfo> & touches)
{
    GetTouchesPos(touches, m_Points);
    OnUp(m_Points);
}

void SwipeGesture::OnTouchesCancelled(TouchInput &, const std::vector<TouchInfo> &)
{
    // A cancelled touch drops the press without firing anything.
    m_Pressed = false;
}

} // namespace zyn
