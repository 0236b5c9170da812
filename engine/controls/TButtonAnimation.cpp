/*
 * Drives a button's look. A state change rebuilds the current sprite on the new state's texture at
 * the same frame, and it may keep the previous sprite as a fading partner. Each Animate copies the
 * animation's own placement and parameters onto both sprites, then advances frames, the disappear
 * effect and the cross-fade. Render blends the two sprites while a fade runs, then takes the z
 * position that the core compares against hit tests.
 */
#include "engine/controls/TButtonAnimation.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/SpriteAnimator.h"

namespace zyn::impl {

namespace {

// Only changes between Normal and MouseOver or Highlighted, in either direction, cross-fade.
// Normal to Pressed, for example, switches at once.
bool IsCrossFadeChange(e_TButtonState from, e_TButtonState to)
{
    auto isFadePartner = [](e_TButtonState state) {
        return state == e_TButtonState::MouseOver || state == e_TButtonState::Highlighted;
    };
    return (from == e_TButtonState::Normal && isFadePartner(to)) ||
           (to == e_TButtonState::Normal && isFadePartner(from));
}

// A disappearing single-frame look loses this much of its alpha per second.
constexpr float c_DisappearSpeed = 4.0f;

} // namespace

TButtonAnimation::TButtonAnimation(TButtonTheme & theme, Renderer & renderer)
    : m_pRenderer(&renderer), m_pTheme(&theme), m_pCurrent(new Sprite(renderer, theme.GetNormalTexture()))
{
}

TButtonAnimation::~TButtonAnimation() = default;

void TButtonAnimation::SetState(e_TButtonState state)
{
    if (state == m_State) {
        return;
    }
    const e_TButtonState previous = m_State;
    m_State = state;
    m_TimeInState = 0.0f;
    // Any new state makes the look visible again, which undoes a finished disappear effect.
    m_Visible = true;
    UpdateSprite(IsCrossFadeChange(previous, state));
}

void TButtonAnimation::UpdateSprite(bool crossFade)
{
    // The frame is read before the sprite is replaced, so the new state's texture carries on at
    // the same frame.
    const float frame = m_pCurrent->GetFrame();
    if (crossFade && m_pTheme->GetFade()) {
        // Progress is 1 once a fade has finished, so a fresh fade starts at 0. A fade broken off
        // at 0.3 restarts at 0.7.
        m_pFading = m_pCurrent;
        // An interrupted fade goes on from the mix it had reached.
        m_FadeProgress = 1.0f - m_FadeProgress;
    } else {
        m_pFading = nullptr;
    }
    m_pCurrent = new Sprite(*m_pRenderer, *m_pTheme->GetStateTexture(m_State));
    m_pCurrent->Placement() = Placement();
    m_pCurrent->SetFrame(frame);
}

void TButtonAnimation::PushParameters(Sprite & sprite) const
{
    sprite.Placement() = Placement();
    CopyParameters(*this, sprite);
}

void TButtonAnimation::Animate(float dt)
{
    PushParameters(*m_pCurrent);
    if (m_pFading) {
        PushParameters(*m_pFading);
    }
    const float frame = m_pCurrent->GetFrame();
    const bool passedEnd = AdvanceSpriteFrame(*m_pCurrent, m_pTheme->GetFrameRate(), dt, 0.0f);
    // A non-looping animation that passes its end goes back to the frame it had before this step,
    // so it holds its last frame.
    if (passedEnd && !m_pTheme->GetLoop()) {
        m_pCurrent->SetFrame(frame);
    }
    if (m_State == e_TButtonState::Disappearing) {
        if (m_pCurrent->GetFrameCount() == 1) {
            // A single-frame look fades out instead: a term-1 alpha of 1 reaches 0 after 0.25 s at
            // 4 per second. Once invisible, it stays invisible until the next state change.
            SetAlpha(GetAlpha(e_ValueTerm::Term1) - c_DisappearSpeed * dt, e_ValueTerm::Term1);
            m_Visible = m_Visible && GetAlpha(e_ValueTerm::Term1) > 0.0f;
        } else if (passedEnd) {
            m_Visible = false;
        }
    }
    if (m_pFading) {
        // The fading sprite shows the same frame as the current one. It is dropped when progress
        // reaches 1 after the theme's fade duration.
        m_pFading->SetFrame(m_pCurrent->GetFrame());
        m_FadeProgress += dt / TButtonTheme::c_FadeDuration;
        if (m_FadeProgress >= 1.0f) {
            m_pFading = nullptr;
        }
    }
    m_TimeInState += dt;
}

RectT<float> TButtonAnimation::GetPlacementRect(bool full) const
{
    const Texture & normal = m_pTheme->GetNormalTexture();
    return Placement().GetRect(static_cast<float>(normal.GetUserWidth()), static_cast<float>(normal.GetUserHeight()),
                               full);
}

bool TButtonAnimation::HitTestMask(const PointT<float> & world, const TControlMask * fallback) const
{
    const TControlMask * mask = m_pTheme->GetMask() ? m_pTheme->GetMask() : fallback;
    const RectT<float> rect = GetPlacementRect(true);
    // With neither a theme mask nor a fallback, no point hits.
    return mask && mask->HitTest(static_cast<int>(world.x - rect.left), static_cast<int>(world.y - rect.top));
}

void TButtonAnimation::Render()
{
    if (!m_Visible) {
        return;
    }
    if (m_pFading) {
        m_pCurrent->RenderTwoSpritesBlend(*m_pFading, 1.0f - m_FadeProgress);
    } else {
        m_pCurrent->Render();
    }
    UpdateZPosition(*m_pRenderer);
}

} // namespace zyn::impl
