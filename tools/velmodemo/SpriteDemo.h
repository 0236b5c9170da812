#pragma once

#include "DemoScreen.h"

#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/sprites/AnimateTraveling.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteAnimation.h"

#include <memory>

namespace zyn::demo {

// A screen of sprites for an 800 x 600 window: animated, travelling, rotating and
// cross-fading sprites with a progress bar, all made from generated pictures.
class SpriteDemoScene : public DemoScreen {
public:
    explicit SpriteDemoScene(Renderer & renderer);
    ~SpriteDemoScene() override;

    void Step(float dt) override;
    void Draw() override;

private:
    Renderer & m_Renderer;
    RefCounterPtr<Sprite> m_pBall;
    RefCounterPtr<Sprite> m_pStrip;
    RefCounterPtr<Sprite> m_pSpinner;
    RefCounterPtr<Sprite> m_pBar;
    RefCounterPtr<Sprite> m_pFadeFrom;
    RefCounterPtr<Sprite> m_pFadeTo;
    std::unique_ptr<SpriteAnimation> m_pStripAnimation;
    std::unique_ptr<SpriteAnimation> m_pSpinnerAnimation;
    FillRect m_Panel;
    AnimateTraveling m_Travel;
    float m_Time = 0.0f;
};

} // namespace zyn::demo
