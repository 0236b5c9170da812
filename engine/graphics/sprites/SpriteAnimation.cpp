/*
 * Drives one sprite with up to five built-in animators, created lazily in slots indexed by kind,
 * and with added animators that stay their owner's. A removed animator leaves a null slot, which
 * the next addition reuses. Animate, Reset and IsAnimationOver walk both lists and skip null
 * slots. Each built-in speed setter creates its animator if needed, sets it and initialises it on
 * the sprite; each getter returns a neutral value when the animator does not exist.
 */
#include "engine/graphics/sprites/SpriteAnimation.h"

#include "engine/graphics/sprites/SpriteAnimators.h"

#include <algorithm>

namespace zyn {

SpriteAnimation::SpriteAnimation(Sprite & sprite) : m_pSprite(&sprite) {}

SpriteAnimation::~SpriteAnimation() = default;

// Grows the slot vector to index + 1 and replaces the slot unless it already holds a T, so an
// existing animator of that kind keeps its state.
template <class T>
T & SpriteAnimation::Obtain(e_BuiltIn index)
{
    if (m_BuiltIn.size() <= index) {
        m_BuiltIn.resize(index + 1);
    }
    if (!dynamic_cast<T *>(m_BuiltIn[index].get())) {
        m_BuiltIn[index].reset(new T());
    }
    return static_cast<T &>(*m_BuiltIn[index]);
}

// Null when the slot is out of range, empty or of another type, so getters never create animators.
template <class T>
const T * SpriteAnimation::Find(e_BuiltIn index) const
{
    return index < m_BuiltIn.size() ? dynamic_cast<const T *>(m_BuiltIn[index].get()) : nullptr;
}

void SpriteAnimation::SetFrameRate(float rate)
{
    auto & animator = Obtain<impl::SpriteFrameAnimator>(Frame);
    animator.SetFrameRate(rate);
    animator.Init(*m_pSprite);
}

float SpriteAnimation::GetFrameRate() const
{
    const auto * animator = Find<impl::SpriteFrameAnimator>(Frame);
    return animator ? animator->GetFrameRate() : 0.0f;
}

void SpriteAnimation::SetFrameLoop(bool loop, float shortestPause, float longestPause)
{
    // Unlike the speed setters, this leaves the animator uninitialised on the sprite.
    Obtain<impl::SpriteFrameAnimator>(Frame).SetLoop(loop, shortestPause, longestPause);
}

void SpriteAnimation::GetFrameLoop(bool * loop, float * shortestPause, float * longestPause) const
{
    const auto * animator = Find<impl::SpriteFrameAnimator>(Frame);
    if (loop) {
        *loop = animator && animator->GetLoop();
    }
    if (shortestPause) {
        *shortestPause = animator ? animator->GetShortestPause() : 0.0f;
    }
    if (longestPause) {
        *longestPause = animator ? animator->GetLongestPause() : 0.0f;
    }
}

void SpriteAnimation::SetMoveSpeed(float x, float y)
{
    auto & animator = Obtain<impl::SpritePositionAnimator>(Position);
    animator.SetSpeed(PointT<float>(x, y));
    animator.Init(*m_pSprite);
}

PointT<float> SpriteAnimation::GetMoveSpeed() const
{
    const auto * animator = Find<impl::SpritePositionAnimator>(Position);
    return animator ? animator->GetSpeed() : PointT<float>();
}

void SpriteAnimation::SetScaleSpeed(float x, float y)
{
    auto & animator = Obtain<impl::SpriteScalingAnimator>(Scaling);
    animator.SetSpeed(PointT<float>(x, y));
    animator.Init(*m_pSprite);
}

PointT<float> SpriteAnimation::GetScaleSpeed() const
{
    const auto * animator = Find<impl::SpriteScalingAnimator>(Scaling);
    return animator ? animator->GetSpeed() : PointT<float>(1.0f, 1.0f);
}

void SpriteAnimation::SetRotateSpeed(float speed)
{
    auto & animator = Obtain<impl::SpriteRotationAnimator>(Rotation);
    animator.SetSpeed(speed);
    animator.Init(*m_pSprite);
}

float SpriteAnimation::GetRotateSpeed() const
{
    const auto * animator = Find<impl::SpriteRotationAnimator>(Rotation);
    return animator ? animator->GetSpeed() : 0.0f;
}

void SpriteAnimation::SetAlphaChangeSpeed(float speed)
{
    auto & animator = Obtain<impl::SpriteTransparencyAnimator>(Transparency);
    animator.SetSpeed(speed);
    animator.Init(*m_pSprite);
}

float SpriteAnimation::GetAlphaChangeSpeed() const
{
    const auto * animator = Find<impl::SpriteTransparencyAnimator>(Transparency);
    return animator ? animator->GetSpeed() : 0.0f;
}

void SpriteAnimation::AddAnimator(SpriteAnimator & animator)
{
    // Reusing a null slot keeps repeated add and remove cycles from growing the list. Adding the
    // same animator twice gives two entries, and both are animated.
    const auto free = std::find(m_Added.begin(), m_Added.end(), nullptr);
    if (free != m_Added.end()) {
        *free = &animator;
    } else {
        m_Added.push_back(&animator);
    }
    animator.Init(*m_pSprite);
}

void SpriteAnimation::RemoveAnimator(SpriteAnimator & animator)
{
    // Only the first matching entry is cleared.
    const auto found = std::find(m_Added.begin(), m_Added.end(), &animator);
    if (found != m_Added.end()) {
        *found = nullptr;
    }
}

void SpriteAnimation::Reset()
{
    for (const auto & animator : m_BuiltIn) {
        if (animator) {
            animator->Reset(*m_pSprite);
        }
    }
    for (SpriteAnimator * animator : m_Added) {
        if (animator) {
            animator->Reset(*m_pSprite);
        }
    }
}

void SpriteAnimation::Animate(float dt)
{
    // While paused, nothing is animated and dt is dropped, not saved up.
    if (m_Pause) {
        return;
    }
    for (const auto & animator : m_BuiltIn) {
        if (animator) {
            animator->Animate(*m_pSprite, dt);
        }
    }
    for (SpriteAnimator * animator : m_Added) {
        if (animator) {
            animator->Animate(*m_pSprite, dt);
        }
    }
}

bool SpriteAnimation::IsAnimationOver() const
{
    // Empty lists and null slots count as over, so a sprite with no animators is always over.
    const bool builtInOver = std::all_of(m_BuiltIn.begin(), m_BuiltIn.end(),
                                         [](const std::unique_ptr<SpriteAnimator> & a) { return !a || a->IsOver(); });
    return builtInOver &&
           std::all_of(m_Added.begin(), m_Added.end(), [](const SpriteAnimator * a) { return !a || a->IsOver(); });
}

} // namespace zyn
