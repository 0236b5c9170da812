#pragma once

#include "game/flow/GameWaitedOp.h"
#include "game/locations/LocEffect.h"

#include <string>

namespace TarnelCore {

// An effect on a location object that a script may wait for by name. The
// operation is the only owner of its effect: dropped before the effect has
// ended, it lets the effect go, which stops where it is.
class LocEffectWaitedOp : public GameWaitedOp, public LocEffectEventSink {
public:
  // An effect that is already over is let go at once.
  LocEffectWaitedOp(LocEffect *effect, const std::string &name);
  ~LocEffectWaitedOp() override;
  LocEffectWaitedOp(const LocEffectWaitedOp &) = delete;
  LocEffectWaitedOp &operator=(const LocEffectWaitedOp &) = delete;

  const char *GetName() const override { return m_Name.c_str(); }
  bool IsDone() const override { return !m_Effect || m_Effect->IsOver(); }

  void OnEffectOver(LocEffect &effect) override;

protected:
  // Stops listening and lets the effect go.
  void ReleaseEffect();

private:
  zyn::RefCounterPtr<LocEffect> m_Effect;
  std::string m_Name;
};

} // namespace TarnelCore
