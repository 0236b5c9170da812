#pragma once

#include "game/locations/LocEffect.h"
#include "game/locations/LocLayerEventSink.h"

namespace zyn {
class TParticleEmitter;
}

namespace TarnelCore {

class LocLayer;
class LocObject;

// The glints or sparks that play on an object: after a drawn start delay, counted only
// while the object shows, its emitter follows the object's centre and emits while the
// object shows. A stopped advice lets its particles die out and is then over; one stopped
// before it began to emit is over at the next frame, so that advices shown and stopped again
// and again on a hidden object do not pile up. In expert mode the advices run unseen.
class LocAdviceEffect : public LocStoppableEffect {
public:
    // The emitter's own "Properties/MinStartDelay" and "MaxStartDelay" bound the delay.
    LocAdviceEffect(LocObject & object, zyn::TParticleEmitter & emitter);
    ~LocAdviceEffect() override;
    LocAdviceEffect(const LocAdviceEffect &) = delete;
    LocAdviceEffect & operator=(const LocAdviceEffect &) = delete;

    bool IsOver() const override { return !m_pEmitter; }
    void Stop() override;

    void OnLayerCalc(LocLayer & layer, float frameTime) override;
    void OnLayerRender(LocLayer & layer, int renderLayer) override;
    // The particles go at once.
    void OnMakerStopped() override;

    float GetStartDelay() const { return m_StartDelay; }
    zyn::TParticleEmitter * GetEmitter() const { return m_pEmitter.Get(); }

private:
    // Exists, is not hidden and is not fully transparent.
    bool IsObjectShown() const;
    // Lets the emitter go and signals the end.
    void End();

    zyn::RefCounterPtr<LocObject> m_pObject;
    zyn::RefCounterPtr<LocLayer> m_pLayer;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pEmitter;
    float m_StartDelay = 0.0f;
    bool m_Stopped = false;
};

} // namespace TarnelCore
