/*
 * Moves an object's translation at a constant velocity set at the start, and snaps it to the
 * target when the time runs out or the effect is destroyed early.
 */
#include "game/locations/effects/LocObjectMoveEffect.h"

#include "game/locations/LocGraphic.h"
#include "game/locations/LocObject.h"

#include <algorithm>

namespace TarnelCore {

LocObjectMoveEffect::LocObjectMoveEffect(LocObject & object, const zyn::PointT<float> & target, float duration)
    : LocObjectEffect(object), m_Target(target)
{
    Setup(duration);
}

// The translation shifts by the gap between the centres: translation (10, 0), own centre (50, 50)
// and other centre (80, 40) give (40, -10).
LocObjectMoveEffect::LocObjectMoveEffect(LocObject & object, const LocObject & other, float duration)
    : LocObjectEffect(object),
      m_Target(object.GetImage().Placement().GetTranslation() + other.GetCenter() - object.GetCenter())
{
    Setup(duration);
}

LocObjectMoveEffect::~LocObjectMoveEffect()
{
    if (GetObject()) {
        SetTranslation(m_Target);
    }
}

void LocObjectMoveEffect::Setup(float duration)
{
    // A NaN duration also fails this test and so lands at once.
    if (!(duration > 0.0f)) {
        SetTranslation(m_Target);
        ReleaseObject();
        return;
    }
    const zyn::PointT<float> way = m_Target - GetImage().Placement().GetTranslation();
    m_Velocity = zyn::PointT<float>(way.x / duration, way.y / duration);
    m_TimeLeft = duration;
    Start();
}

void LocObjectMoveEffect::SetTranslation(const zyn::PointT<float> & translation) const
{
    GetImage().Placement().SetTranslation(translation, zyn::e_ValueTerm::Term0);
}

void LocObjectMoveEffect::Step(float frameTime)
{
    // The last step is cut to the time left, so the object stops at the target and not past it.
    const float step = std::min(frameTime, m_TimeLeft);
    m_TimeLeft -= step;
    const zyn::PointT<float> translation = GetImage().Placement().GetTranslation();
    SetTranslation(zyn::PointT<float>(translation.x + m_Velocity.x * step, translation.y + m_Velocity.y * step));
    if (m_TimeLeft <= 0.0f) {
        Finish();
    }
}

} // namespace TarnelCore
