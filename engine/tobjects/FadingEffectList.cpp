/*
 * Wraps particle emitters, flying texts and sprite animations in their fading-effect types, and
 * steps and draws the shared effect list each frame.
 */
#include "engine/tobjects/FadingEffectList.h"

#include "engine/particles/ParticleEmitterFadingEffect.h"
#include "engine/tobjects/FlyingTextFadingEffect.h"
#include "engine/tobjects/SpriteAniFadingEffect.h"

#include <cstddef>

namespace zyn {

void FadingEffectList::Add(TParticleEmitter & emitter)
{
    // The new object goes into a RefCounterPtr in the vector, which keeps it alive.
    Add(*new ParticleEmitterFadingEffect(emitter));
}

void FadingEffectList::Add(TFlyingText & text)
{
    Add(*new FlyingTextFadingEffect(text));
}

void FadingEffectList::Add(TSpriteAni & animation)
{
    Add(*new SpriteAniFadingEffect(animation));
}

void FadingEffectList::CalcScene(float dt)
{
    // i advances only when the effect stays, because erasing shifts the next effect into slot i. A
    // dead effect is not stepped in the frame it is dropped.
    for (std::size_t i = 0; i < m_Effects.size();) {
        if (!m_Effects[i]->IsAlive()) {
            m_Effects.erase(m_Effects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        m_Effects[i]->CalcScene(dt);
        ++i;
    }
}

void FadingEffectList::Render() const
{
    for (const RefCounterPtr<FadingEffect> & effect : m_Effects) {
        effect->Render();
    }
}

} // namespace zyn
