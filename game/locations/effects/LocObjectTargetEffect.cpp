/*
 * Brings one graphic value to a target through a Channel. Prepare turns the duration into a
 * per-second rate or factor, and each step adds or multiplies by its share of it.
 */
#include "game/locations/effects/LocObjectTargetEffect.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {

LocObjectTargetEffect::LocObjectTargetEffect(LocObject & object, float target, float duration, const Channel & channel)
    : LocObjectEffect(object), m_Target(target), m_Channel(channel)
{
    if (!(duration > 0.0f) || !Prepare(duration)) {
        SetTarget();
        ReleaseObject();
        return;
    }
    m_TimeLeft = duration;
    Start();
}

LocObjectTargetEffect::~LocObjectTargetEffect()
{
    if (GetObject()) {
        SetTarget();
    }
}

bool LocObjectTargetEffect::Prepare(float duration)
{
    const float value = m_Channel.read(GetImage(), zyn::e_ValueTerm::Combined);
    if (!m_Channel.multiply) {
        m_Change = (m_Target - value) / duration;
        return true;
    }
    // From a scaling of 0, or one that is not a number, no factor leads anywhere: the scales
    // would become infinite or not numbers.
    if (value == 0.0f || !std::isfinite(value)) {
        return false;
    }
    // Scaling 1 up to 4 in 2 seconds gives a factor of 2 per second, and a 0.5 second step then
    // multiplies by 2^0.5.
    m_Change = std::pow(m_Target / value, 1.0f / duration);
    return std::isfinite(m_Change);
}

void LocObjectTargetEffect::SetTarget() const
{
    m_Channel.write(GetImage(), m_Target);
}

void LocObjectTargetEffect::Step(float frameTime)
{
    const float step = std::min(frameTime, m_TimeLeft);
    m_TimeLeft -= step;
    if (m_Channel.multiply) {
        m_Channel.multiply(GetImage(), std::pow(m_Change, step));
    } else {
        const float next = m_Channel.read(GetImage(), zyn::e_ValueTerm::Term0) + m_Change * step;
        m_Channel.write(GetImage(), m_Channel.wrap ? std::fmod(next, 360.0f) : next);
    }
    if (m_TimeLeft <= 0.0f) {
        // Writing the target at the end removes the rounding left by the summed steps.
        SetTarget();
        Finish();
    }
}

} // namespace TarnelCore
