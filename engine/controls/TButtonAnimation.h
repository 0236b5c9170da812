#pragma once

#include "engine/controls/TButtonTheme.h"
#include "engine/graphics/drawables/CapableGraphicStaticImpl.h"
#include "engine/graphics/sprites/Sprite.h"

namespace zyn {

class Renderer;

namespace impl {

// The visible graphic of a button-like control: the sprite of the current state's texture,
// its frame animation, the cross-fade between the normal and the mouse-over looks and the
// disappear effect. Its own placement and capability values are pushed to its sprites each
// frame.
class TButtonAnimation : public CapableGraphicStaticImpl {
public:
    TButtonAnimation(TButtonTheme & theme, Renderer & renderer);
    ~TButtonAnimation() override;

    void SetState(e_TButtonState state);
    e_TButtonState GetState() const { return m_State; }
    // Rebuilds the current sprite over the state's texture; with crossFade and a fading
    // theme the old sprite fades out. Owners call it with false after replacing the theme.
    void UpdateSprite(bool crossFade);
    void Animate(float dt);

    void SetTheme(TButtonTheme & theme) { m_pTheme = &theme; }
    TButtonTheme & GetTheme() const { return *m_pTheme; }
    bool IsVisible() const { return m_Visible; }
    float GetFadeProgress() const { return m_FadeProgress; }
    Sprite * GetFadingSprite() const { return m_pFading.Get(); }
    Sprite & GetSprite() const { return *m_pCurrent; }
    float GetTimeInState() const { return m_TimeInState; }
    void ResetTimeInState() { m_TimeInState = 0.0f; }

    // Asks the theme's mask, or the fallback when the theme has none, about a world point,
    // taken relative to the look's top-left corner and truncated toward zero.
    bool HitTestMask(const PointT<float> & world, const TControlMask * fallback) const;

    // The normal texture's first frame at the placement.
    RectT<float> GetPlacementRect(bool full) const override;
    // Draws when visible and then takes the next draw stamp; an invisible animation keeps
    // its old stamp.
    void Render() override;

private:
    void PushParameters(Sprite & sprite) const;

    RefCounterPtr<Renderer> m_pRenderer;
    RefCounterPtr<TButtonTheme> m_pTheme;
    e_TButtonState m_State = e_TButtonState::Normal;
    RefCounterPtr<Sprite> m_pCurrent;
    RefCounterPtr<Sprite> m_pFading;
    float m_FadeProgress = 1.0f;
    bool m_Visible = true;
    float m_TimeInState = 0.0f;
};

} // namespace impl
} // namespace zyn
