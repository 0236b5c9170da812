#pragma once

#include "engine/tobjects/TObjectFadingEffect.h"
#include "engine/tobjects/TSpriteAni.h"

namespace zyn {

// Alive while the animation's sprite is still visible.
class SpriteAniFadingEffect : public TObjectFadingEffect {
public:
    explicit SpriteAniFadingEffect(TSpriteAni & animation) : TObjectFadingEffect(animation), m_Animation(animation) {}

    bool IsAlive() const override
    {
        const Sprite * sprite = m_Animation.GetSprite();
        return sprite && sprite->GetAlpha(e_ValueTerm::Combined) > 0.0f;
    }

private:
    // Held by the base.
    TSpriteAni & m_Animation;
};

} // namespace zyn
