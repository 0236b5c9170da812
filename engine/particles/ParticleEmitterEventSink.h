#pragma once

namespace zyn {

class ParticleEmitter;

class ParticleEmitterEventSink {
public:
    virtual ~ParticleEmitterEventSink() = default;
    // The start delay ran out and the effect began.
    virtual void OnParticleEmitterStarted(ParticleEmitter &) {}
    // The effect began again after its restart period or restart delay.
    virtual void OnParticleEmitterRestarted(ParticleEmitter &) {}
};

} // namespace zyn
