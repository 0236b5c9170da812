/*
 * Rocks an object's rotation term 0 between plus and minus the amplitude at a constant angular
 * speed. It turns back when the combined angle reaches the current bound, and it signals its end
 * each frame once its duration has passed.
 */
#include "game/locations/effects/LocObjectSwayEffect.h"

#include "game/locations/LocGraphic.h"

#include <cmath>

namespace TarnelCore {
namespace {

int SignOf(float amplitude)
{
    // Amplitudes within 0.00001 of zero give direction 0, so the object does not move.
    if (amplitude < -0.00001f) {
        return -1;
    }
    return amplitude > 0.00001f ? 1 : 0;
}

} // namespace

// One full swing covers four amplitudes (rest to +A, back, to -A, back), so 10 degrees in 2
// seconds gives 20 degrees per second.
LocObjectSwayEffect::LocObjectSwayEffect(LocObject & object, float amplitude, float period, float duration)
    : LocObjectEffect(object),
      m_AngularSpeed(4.0f * amplitude / period),
      m_Direction(SignOf(amplitude)),
      m_Bound(amplitude),
      m_Duration(duration)
{
    Start();
}

void LocObjectSwayEffect::Step(float frameTime)
{
    if (frameTime != 0.0f) {
        LocGraphic & image = GetImage();
        const float direction = static_cast<float>(m_Direction);
        const float angle = image.GetRotationAngle(zyn::e_ValueTerm::Term0) + std::fabs(m_AngularSpeed) * direction * frameTime;
        image.SetRotationAngle(std::fmod(angle, 360.0f), zyn::e_ValueTerm::Term0);
        if (direction * m_Bound <= direction * image.GetRotationAngle(zyn::e_ValueTerm::Combined)) {
            m_Direction = -m_Direction;
            m_Bound = -m_Bound;
        }
    }
    m_Elapsed += frameTime;
    if (m_Duration > 0.0f && m_Elapsed >= m_Duration) {
        const zyn::RefCounterPtr<LocObjectSwayEffect> keep(this);
        GetEffectEvents().Signal(&LocEffectEventSink::OnEffectOver, *this);
    }
}

} // namespace TarnelCore
