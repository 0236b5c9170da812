#pragma once

#include "engine/graphics/sprites/SpriteAnimator.h"
#include "engine/runtime/Point.h"

namespace zyn::impl {

// Plays the frames at a rate, once or looping with a random pause between loops.
class SpriteFrameAnimator : public SpriteAnimator {
public:
    void SetFrameRate(float rate) { m_Rate = rate; }
    float GetFrameRate() const { return m_Rate; }
    void SetLoop(bool loop, float shortestPause, float longestPause);
    bool GetLoop() const { return m_Loop; }
    float GetShortestPause() const { return m_ShortestPause; }
    float GetLongestPause() const { return m_LongestPause; }

    void Init(Sprite & sprite) override;
    void Reset(Sprite & sprite) override;
    bool IsOver() const override { return m_Rate == 0.0f || (!m_Loop && m_Pausing); }
    void Animate(Sprite & sprite, float dt) override;

private:
    float m_Rate = 0.0f;
    float m_StartFrame = 0.0f;
    bool m_Pausing = false;
    bool m_Loop = true;
    float m_ShortestPause = 0.0f;
    float m_LongestPause = 0.0f;
    float m_RemainingPause = 0.0f;
};

// Changes one two-dimensional aspect at a steady speed without end: there is no state to
// remember or restore, and it is never over.
class SpriteSteadyAnimator : public SpriteAnimator {
public:
    void SetSpeed(const PointT<float> & speed) { m_Speed = speed; }
    const PointT<float> & GetSpeed() const { return m_Speed; }

    void Init(Sprite &) override {}
    void Reset(Sprite &) override {}
    bool IsOver() const override { return false; }

protected:
    PointT<float> m_Speed;
};

// Moves position term 0 at a constant speed (world units per second).
class SpritePositionAnimator : public SpriteSteadyAnimator {
public:
    void Animate(Sprite & sprite, float dt) override;
};

// Multiplies scaling term 0 by speed per second.
class SpriteScalingAnimator : public SpriteSteadyAnimator {
public:
    void Animate(Sprite & sprite, float dt) override;
};

// Changes one term-0 value at a speed per second and puts back the value Init remembered;
// always over, so that it never holds up the end of an animation.
class SpriteTermAnimator : public SpriteAnimator {
public:
    void SetSpeed(float speed) { m_Speed = speed; }
    float GetSpeed() const { return m_Speed; }

    bool IsOver() const override { return true; }

protected:
    explicit SpriteTermAnimator(float start) : m_Start(start) {}

    float m_Speed = 0.0f;
    float m_Start;
};

// Turns rotation term 0 at degrees per second.
class SpriteRotationAnimator : public SpriteTermAnimator {
public:
    SpriteRotationAnimator() : SpriteTermAnimator(0.0f) {}

    void Init(Sprite & sprite) override;
    void Reset(Sprite & sprite) override;
    void Animate(Sprite & sprite, float dt) override;
};

// Changes alpha term 0 by speed per second.
class SpriteTransparencyAnimator : public SpriteTermAnimator {
public:
    SpriteTransparencyAnimator() : SpriteTermAnimator(1.0f) {}

    void Init(Sprite & sprite) override;
    void Reset(Sprite & sprite) override;
    void Animate(Sprite & sprite, float dt) override;
};

} // namespace zyn::impl
