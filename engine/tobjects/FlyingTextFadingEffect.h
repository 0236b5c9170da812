#pragma once

#include "engine/tobjects/TFlyingText.h"
#include "engine/tobjects/TObjectFadingEffect.h"

namespace zyn {

// Alive while the flying text is still visible.
class FlyingTextFadingEffect : public TObjectFadingEffect {
public:
    explicit FlyingTextFadingEffect(TFlyingText & text) : TObjectFadingEffect(text), m_Text(text) {}

    bool IsAlive() const override { return m_Text.IsAlive(); }

private:
    // Held by the base.
    TFlyingText & m_Text;
};

} // namespace zyn
