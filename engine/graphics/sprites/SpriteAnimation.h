#pragma once

#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteAnimator.h"

#include <memory>
#include <vector>

namespace zyn {

// A sprite driven by built-in animators (frames, position, scaling, rotation, alpha) and by
// animators added from outside, which stay their owner's.
class SpriteAnimation : public Graphic {
public:
    explicit SpriteAnimation(Sprite & sprite);
    SpriteAnimation(const SpriteAnimation &) = delete;
    SpriteAnimation & operator=(const SpriteAnimation &) = delete;
    ~SpriteAnimation() override;

    // The animators are not initialised again.
    void SetSprite(Sprite & sprite) { m_pSprite = &sprite; }
    Sprite & GetSprite() const { return *m_pSprite; }

    void SetFrameRate(float rate);
    // 0 without a frame animator.
    float GetFrameRate() const;
    void SetFrameLoop(bool loop, float shortestPause, float longestPause);
    // Each out-pointer may be null; false, 0, 0 without a frame animator.
    void GetFrameLoop(bool * loop, float * shortestPause, float * longestPause) const;
    void SetMoveSpeed(float x, float y);
    PointT<float> GetMoveSpeed() const;
    void SetScaleSpeed(float x, float y);
    // (1, 1) without a scaling animator.
    PointT<float> GetScaleSpeed() const;
    void SetRotateSpeed(float speed);
    float GetRotateSpeed() const;
    void SetAlphaChangeSpeed(float speed);
    float GetAlphaChangeSpeed() const;

    // Takes the first free entry, then initialises the animator with the sprite.
    void AddAnimator(SpriteAnimator & animator);
    // Frees its entry; nothing for an animator that is not there.
    void RemoveAnimator(SpriteAnimator & animator);

    void SetPause(bool pause) { m_Pause = pause; }
    void Reset();
    // Built-in animators in index order, then the added ones; nothing while paused.
    void Animate(float dt);
    // True when every animator is over.
    bool IsAnimationOver() const;
    void Render() { m_pSprite->Render(); }

    ObjectZPosition GetZPosition() const override { return m_pSprite->GetZPosition(); }
    const RectPlacement & Placement() const override { return static_cast<const Sprite &>(*m_pSprite).Placement(); }
    RectPlacement & Placement() override { return m_pSprite->Placement(); }
    RectT<float> GetPlacementRect(bool full) const override { return m_pSprite->GetPlacementRect(full); }

private:
    enum e_BuiltIn : std::size_t { Frame = 0, Position = 1, Scaling = 2, Rotation = 3, Transparency = 4 };

    template <class T>
    T & Obtain(e_BuiltIn index);
    template <class T>
    const T * Find(e_BuiltIn index) const;

    RefCounterPtr<Sprite> m_pSprite;
    std::vector<std::unique_ptr<SpriteAnimator>> m_BuiltIn;
    std::vector<SpriteAnimator *> m_Added;
    bool m_Pause = false;
};

} // namespace zyn
