#pragma once

#include "game/flow/GameWaitedOp.h"
#include "game/locations/LocEffect.h"

#include <string>

namespace TarnelCore {

// A script's wait for an effect on a location object, named after the effect and the
// object ("fade_cup"): done once the effect is over.
class LocEffectWaitedOp : public GameWaitedOp, public LocEffectEventSink {
public:
    LocEffectWaitedOp(LocEffect & effect, const std::string & name);
    ~LocEffectWaitedOp() override;
    LocEffectWaitedOp(const LocEffectWaitedOp &) = delete;
    LocEffectWaitedOp & operator=(const LocEffectWaitedOp &) = delete;

    const char * GetName() const override { return m_Name.c_str(); }
    bool IsDone() const override { return !m_pEffect || m_pEffect->IsOver(); }

    void OnEffectOver(LocEffect & effect) override;

protected:
    // Stops listening and lets the effect go.
    void ReleaseEffect();

private:
    zyn::RefCounterPtr<LocEffect> m_pEffect;
    std::string m_Name;
};

} // namespace TarnelCore
