#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocLayerEventSink.h"

namespace zyn {
class ParticleEmitter;
class TParticleEmitter;
} // namespace zyn

namespace TarnelCore {

class LocLayer;
class LocObject;
class LocParticleEffect;
class LocParticleSample;

class LocParticleEffectEventSink {
public:
    virtual ~LocParticleEffectEventSink() = default;

    // Once, when the effect has finished (IsFinished became true).
    virtual void OnParticleEffectOver(LocParticleEffect & /*effect*/) {}
};

// One running instance of a location's particle sample: its own emitter, stepped and drawn
// as a sink of its drawing layer. A bound effect follows the object of that layer and emits
// only while the object shows.
class LocParticleEffect : public zyn::RefCounter,
                          public zyn::EventSourceT<LocParticleEffectEventSink>,
                          public LocLayerEventSink {
public:
    // renderLayer: the render layer type in whose pass it draws.
    LocParticleEffect(LocParticleSample & sample, zyn::TParticleEmitter & emitter, LocLayer & drawingLayer,
                      int renderLayer);
    ~LocParticleEffect() override;
    LocParticleEffect(const LocParticleEffect &) = delete;
    LocParticleEffect & operator=(const LocParticleEffect &) = delete;

    // Stops the emission; immediate ends the effect at the next step whatever still lives.
    void Stop(bool immediate);
    // Nothing more will show, or an immediate stop came, and no restart is due; a bound
    // effect finishes only once it is stopping.
    bool IsFinished() const;

    LocParticleSample & GetSample() const { return *m_pSample; }
    zyn::ParticleEmitter & GetEmitter() const;
    LocObject * GetBoundObject() const { return m_pBoundObject.Get(); }
    bool IsStopping() const { return m_Stopping; }
    bool IsImmediate() const { return m_Immediate; }
    int GetRenderLayer() const { return m_RenderLayer; }

    void OnLayerCalc(LocLayer & layer, float frameTime) override;
    void OnLayerRender(LocLayer & layer, int renderLayer) override;
    // An effect that a script's call started ends with that script's frame bound.
    void OnMakerStopped() override;

private:
    void FollowBoundObject();

    zyn::RefCounterPtr<LocParticleSample> m_pSample;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pEmitter;
    int m_RenderLayer;
    zyn::RefCounterPtr<LocLayer> m_pDrawingLayer;
    zyn::RefCounterPtr<LocObject> m_pBoundObject;
    bool m_Stopping = false;
    bool m_Immediate = false;
};

} // namespace TarnelCore
