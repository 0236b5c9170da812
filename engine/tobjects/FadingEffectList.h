#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/tobjects/FadingEffect.h"

#include <vector>

namespace zyn {

class TFlyingText;
class TParticleEmitter;
class TSpriteAni;

// Fading effects in the order of adding: each is calculated while alive and dropped in the
// calculation that finds it dead. Copies share the effects.
class FadingEffectList {
public:
    using EffectVector = std::vector<RefCounterPtr<FadingEffect>>;

    void Add(FadingEffect & effect) { m_Effects.emplace_back(&effect); }
    // The object wrapped in the fading effect of its kind.
    void Add(TParticleEmitter & emitter);
    void Add(TFlyingText & text);
    void Add(TSpriteAni & animation);
    void Clear() { m_Effects.clear(); }
    void CalcScene(float dt);
    // Every effect, later ones over earlier ones, alive or not.
    void Render() const;

    const EffectVector & Effects() const { return m_Effects; }
    EffectVector & Effects() { return m_Effects; }

private:
    EffectVector m_Effects;
};

} // namespace zyn
