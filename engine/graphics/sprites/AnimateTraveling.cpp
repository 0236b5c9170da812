/*
 * Moves a graphic's position along a path of relative steps at a constant speed, and decides by
 * mode what happens at the path's ends. Animate spends the frame's time dt. It aims a velocity at
 * the current target and moves until it reaches the target or dt runs out. When time is left, it
 * advances m_Step by m_Direction and sets the next target relative to the reached point. Leaving
 * either end of the path hands over to Restart, which starts again, turns back or finishes. A
 * censor may replace the target before each move.
 */
#include "engine/graphics/sprites/AnimateTraveling.h"

#include "engine/graphics/drawables/Graphic.h"

#include <algorithm>
#include <cmath>

namespace zyn {
namespace {

constexpr float c_Epsilon = 0.00001f;

bool IsZero(float value)
{
    return std::fabs(value) < c_Epsilon;
}

float Sign(float value)
{
    // Values within epsilon of zero count as zero, so a nearly aligned target is approached along
    // one axis only.
    if (IsZero(value)) {
        return 0.0f;
    }
    return value < 0.0f ? -1.0f : 1.0f;
}

// Speed s along d: length s, pointing at the target.
PointT<float> VelocityTowards(float s, const PointT<float> & d)
{
    // The axis-aligned cases avoid dividing by an x of about zero.
    if (IsZero(d.x)) {
        return PointT<float>(0.0f, Sign(d.y) * s);
    }
    if (IsZero(d.y)) {
        return PointT<float>(Sign(d.x) * s, 0.0f);
    }
    // k is the slope, and dividing by sqrt(k*k + 1) splits s along it. Example: s 5 and d (3, 4)
    // give k 4/3, e 5/3 and velocity (3, 4).
    const float k = d.y / d.x;
    const float e = std::sqrt(k * k + 1.0f);
    return PointT<float>(Sign(d.x) * std::fabs(s / e), Sign(d.y) * std::fabs(s * k / e));
}

} // namespace

e_TravelMode StringToTravelMode(const std::string & text)
{
    if (text == "cycle") {
        return e_TravelMode::Cycle;
    }
    if (text == "twoway") {
        return e_TravelMode::TwoWay;
    }
    if (text == "twowaycycle") {
        return e_TravelMode::TwoWayCycle;
    }
    return e_TravelMode::Once;
}

AnimateTraveling::AnimateTraveling(e_TravelMode mode, const PointT<float> & start, float speed,
                                   const std::vector<PointT<float>> & path)
    : m_Mode(mode), m_Start(start), m_Path(path), m_Speed(speed), m_Target(start)
{
}

void AnimateTraveling::GoToStart()
{
    // An empty path leaves the state as it is. Step -1 means that no waypoint is taken yet, so the
    // next advance takes waypoint 0.
    if (m_Path.empty()) {
        return;
    }
    m_Target = m_Start;
    m_Step = -1;
    m_Direction = 1;
    m_Finished = false;
    // Zeroing the remembered speed makes the next Animate recompute the velocity towards the new
    // target.
    m_VelocitySpeed = 0.0f;
}

void AnimateTraveling::GoOpposite()
{
    m_Direction = -m_Direction;
    m_Finished = false;
}

bool AnimateTraveling::Animate(Graphic & graphic, float dt, TravelingPathCensor * censor)
{
    // Without a path or a speed, the travel never finishes: Animate answers true and moves
    // nothing.
    if (m_Path.empty() || IsZero(m_Speed)) {
        return true;
    }
    if (m_Finished) {
        return false;
    }
    for (;;) {
        const bool adjusted = censor && censor->AdjustTarget(*this, m_Step, m_Direction, m_Target);
        RectPlacement & placement = graphic.Placement();
        PointT<float> p = placement.GetPositionTerm(e_ValueTerm::Combined);
        // The velocity is recomputed only when its direction may have changed: a replaced target,
        // a graphic moved from elsewhere, or a new speed.
        if (adjusted || p != m_LastPosition || m_Speed != m_VelocitySpeed) {
            m_Velocity = VelocityTowards(m_Speed, m_Target - p);
            m_VelocitySpeed = m_Speed;
            m_LastPosition = p;
        }
        const bool movesX = std::fabs(m_Velocity.x) >= c_Epsilon;
        if (movesX || std::fabs(m_Velocity.y) >= c_Epsilon) {
            // t is the time left to the target along an axis that moves. A t of zero or less
            // (target reached or passed) moves nothing.
            const float t = movesX ? (m_Target.x - p.x) / m_Velocity.x : (m_Target.y - p.y) / m_Velocity.y;
            const float step = std::min(t, dt);
            if (step > 0.0f) {
                p = p + PointT<float>(m_Velocity.x * step, m_Velocity.y * step);
                m_LastPosition = p;
                placement.SetPosition(p, e_ValueTerm::Term0);
                dt -= step;
            }
        }
        // Time left over means that the target was reached before the frame ended.
        if (dt <= 0.0f) {
            return true;
        }
        // The target was reached within this frame: on to the next waypoint.
        m_Step += m_Direction;
        if (m_Step < 0 || m_Step >= static_cast<int>(m_Path.size())) {
            return Restart();
        }
        const PointT<float> & delta = m_Path[static_cast<std::size_t>(m_Step)];
        // Steps are relative, and going backwards subtracts them, so the point reached is the base
        // of the next target.
        m_Target = p + PointT<float>(m_Direction * delta.x, m_Direction * delta.y);
        m_VelocitySpeed = 0.0f;
    }
}

bool AnimateTraveling::Restart()
{
    switch (m_Mode) {
    case e_TravelMode::Cycle:
        GoToStart();
        return true;
    case e_TravelMode::TwoWay:
        // TwoWay turns back once; coming back to an end a second time finishes and clears the flag
        // for a later run.
        if (!m_TurnedBack) {
            m_Direction = -m_Direction;
            m_TurnedBack = true;
            return true;
        }
        m_TurnedBack = false;
        m_Finished = true;
        return false;
    case e_TravelMode::TwoWayCycle:
        // TwoWayCycle turns back at either end for ever.
        m_Direction = -m_Direction;
        return true;
    default:
        // Once, and any unlisted mode, finish; later Animate calls answer false until GoToStart or
        // GoOpposite.
        m_Finished = true;
        return false;
    }
}

} // namespace zyn
