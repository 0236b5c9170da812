#include "game/flow/LocEffectWaitedOp.h"

namespace TarnelCore {

LocEffectWaitedOp::LocEffectWaitedOp(LocEffect & effect, const std::string & name) : m_Name(name)
{
    if (effect.IsOver()) {
        return;
    }
    m_Effect = &effect;
    m_Effect->GetEffectEvents().AddSink(*this);
}

LocEffectWaitedOp::~LocEffectWaitedOp()
{
    ReleaseEffect();
}

void LocEffectWaitedOp::ReleaseEffect()
{
    if (m_Effect) {
        m_Effect->GetEffectEvents().RemoveSink(*this);
        m_Effect.Reset();
    }
}

void LocEffectWaitedOp::OnEffectOver(LocEffect & /*effect*/)
{
    ReleaseEffect();
}

} // namespace TarnelCore
