/*
 * Waits on a location effect by listening for its over event. It drops the effect once the effect
 * ends or when the wait is destroyed.
 */
#include "game/flow/LocEffectWaitedOp.h"

namespace TarnelCore {

LocEffectWaitedOp::LocEffectWaitedOp(LocEffect & effect, const std::string & name) : m_Name(name)
{
    // An effect that is already over is never stored or subscribed to, so IsDone is true at once.
    if (effect.IsOver()) {
        return;
    }
    m_pEffect = &effect;
    m_pEffect->GetEffectEvents().AddSink(*this);
}

LocEffectWaitedOp::~LocEffectWaitedOp()
{
    ReleaseEffect();
}

void LocEffectWaitedOp::ReleaseEffect()
{
    if (m_pEffect) {
        m_pEffect->GetEffectEvents().RemoveSink(*this);
        m_pEffect.Reset();
    }
}

void LocEffectWaitedOp::OnEffectOver(LocEffect & /*effect*/)
{
    ReleaseEffect();
}

} // namespace TarnelCore
