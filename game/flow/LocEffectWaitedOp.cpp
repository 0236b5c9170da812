#include "game/flow/LocEffectWaitedOp.h"

namespace TarnelCore {

LocEffectWaitedOp::LocEffectWaitedOp(LocEffect *effect, const std::string &name)
    : m_Effect(effect), m_Name(name) {
  if (!m_Effect) {
    return;
  }
  if (m_Effect->IsOver()) {
    m_Effect.Reset();
    return;
  }
  m_Effect->GetEffectEvents().AddSink(*this);
}

LocEffectWaitedOp::~LocEffectWaitedOp() { ReleaseEffect(); }

void LocEffectWaitedOp::OnEffectOver(LocEffect & /*effect*/) {
  ReleaseEffect();
}

void LocEffectWaitedOp::ReleaseEffect() {
  if (m_Effect) {
    m_Effect->GetEffectEvents().RemoveSink(*this);
    m_Effect.Reset();
  }
}

} // namespace TarnelCore
