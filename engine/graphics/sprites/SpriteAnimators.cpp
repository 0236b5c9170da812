/*
 * Implements the frame, position, scaling, rotation and transparency animators and the
 * frame-advance helper they share. The frame animator counts frames from the frame Init remembered
 * and advances through AdvanceSpriteFrame. Once the end is passed it waits a random pause before
 * looping or, when not looping, parks just before the start frame and reports itself over. The
 * steady animators change term 0 of position or scaling on every call. The rotation and
 * transparency animators remember a start value in Init and write it back into term 0 in Reset.
 */
#include "engine/graphics/sprites/SpriteAnimators.h"

#include "engine/graphics/sprites/Sprite.h"
#include "engine/runtime/Random.h"

#include <cmath>

namespace zyn {

// Example: 8 frames, firstFrame 6, current frame 2, speed 10, dt 0.5. Played is -4, wrapped to 4,
// then becomes 9, so SetFrame receives 15 and the call answers true because 9 >= 8.
bool AdvanceSpriteFrame(Sprite & sprite, float speed, float dt, float firstFrame)
{
    const auto count = static_cast<float>(sprite.GetFrameCount());
    // A current frame below firstFrame means the position already wrapped past the end, so a full
    // frame count is added back.
    float played = sprite.GetFrame() - firstFrame;
    if (played < 0.0f) {
        played += count;
    }
    played += speed * dt;
    sprite.SetFrame(firstFrame + played);
    return played >= count;
}

namespace impl {

void SpriteFrameAnimator::SetLoop(bool loop, float shortestPause, float longestPause)
{
    m_Loop = loop;
    m_ShortestPause = shortestPause;
    m_LongestPause = longestPause;
}

void SpriteFrameAnimator::Init(Sprite & sprite)
{
    m_StartFrame = sprite.GetFrame();
}

void SpriteFrameAnimator::Reset(Sprite & sprite)
{
    sprite.SetFrame(m_StartFrame);
    m_Pausing = false;
}

void SpriteFrameAnimator::Animate(Sprite & sprite, float dt)
{
    // A non-looping animator stays frozen once paused, which is the state IsOver reports as over.
    if (m_Pausing) {
        if (!m_Loop) {
            return;
        }
        m_RemainingPause -= dt;
        if (m_RemainingPause > 0.0f) {
            return;
        }
        m_Pausing = false;
    }
    if (!AdvanceSpriteFrame(sprite, m_Rate, dt, m_StartFrame)) {
        return;
    }
    m_Pausing = true;
    // The pause is spread evenly between the shortest and longest pause by the fraction
    // Random::Next() / c_Max.
    m_RemainingPause = m_ShortestPause + (m_LongestPause - m_ShortestPause) * static_cast<float>(Random::Next()) /
                                             static_cast<float>(Random::c_Max);
    if (!m_Loop) {
        // The frame just before the start frame: the last one when the animation starts at 0.
        sprite.SetFrame(m_StartFrame - 0.00001f);
    }
}

void SpritePositionAnimator::Animate(Sprite & sprite, float dt)
{
    RectPlacement & placement = sprite.Placement();
    const PointT<float> & position = placement.GetPositionTerm(e_ValueTerm::Term0);
    placement.SetPosition(position.x + m_Speed.x * dt, position.y + m_Speed.y * dt, e_ValueTerm::Term0);
}

void SpriteScalingAnimator::Animate(Sprite & sprite, float dt)
{
    const PointT<float> scaling = sprite.GetScaling(e_ValueTerm::Term0);
    // Raising the speed to the power dt keeps the change per second independent of frame length: a
    // speed of 2 doubles the scale each second, and two 0.5 s steps each multiply by about 1.414.
    sprite.SetScaling(scaling.x * std::pow(m_Speed.x, dt), scaling.y * std::pow(m_Speed.y, dt), e_ValueTerm::Term0);
}

void SpriteRotationAnimator::Init(Sprite & sprite)
{
    // The combined angle is reduced by fmod, which keeps its sign, and is written into term 0 as
    // the remembered start.
    m_Start = std::fmod(sprite.GetRotationAngle(e_ValueTerm::Combined), 360.0f);
    sprite.SetRotationAngle(m_Start, e_ValueTerm::Term0);
}

void SpriteRotationAnimator::Reset(Sprite & sprite)
{
    sprite.SetRotationAngle(m_Start, e_ValueTerm::Term0);
}

void SpriteRotationAnimator::Animate(Sprite & sprite, float dt)
{
    // The fmod keeps term 0 within one turn so it does not grow without bound.
    sprite.SetRotationAngle(std::fmod(sprite.GetRotationAngle(e_ValueTerm::Term0) + m_Speed * dt, 360.0f),
                            e_ValueTerm::Term0);
}

void SpriteTransparencyAnimator::Init(Sprite & sprite)
{
    // The start is read from the combined alpha but restored into term 0 only.
    m_Start = sprite.GetAlpha(e_ValueTerm::Combined);
}

void SpriteTransparencyAnimator::Reset(Sprite & sprite)
{
    sprite.SetAlpha(m_Start, e_ValueTerm::Term0);
}

void SpriteTransparencyAnimator::Animate(Sprite & sprite, float dt)
{
    sprite.SetAlpha(sprite.GetAlpha(e_ValueTerm::Term0) + m_Speed * dt, e_ValueTerm::Term0);
}

} // namespace impl
} // namespace zyn
