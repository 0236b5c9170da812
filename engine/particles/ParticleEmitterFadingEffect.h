#pragma once

#include "engine/particles/TParticleEmitter.h"
#include "engine/tobjects/TObjectFadingEffect.h"

namespace zyn {

// Alive while the particle object's emitter still has anything to show.
class ParticleEmitterFadingEffect : public TObjectFadingEffect {
public:
    explicit ParticleEmitterFadingEffect(TParticleEmitter & emitter) : TObjectFadingEffect(emitter), m_Emitter(emitter) {}

    bool IsAlive() const override { return m_Emitter.GetEmitter().IsAlive(); }

private:
    // Held by the base.
    TParticleEmitter & m_Emitter;
};

} // namespace zyn
