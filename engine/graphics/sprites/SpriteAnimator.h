#pragma once

namespace zyn {

class Sprite;

// Changes one aspect of a sprite over time. Animators added from outside stay their
// owner's; the virtual destructor lets owners delete them through this interface.
class SpriteAnimator {
public:
    virtual ~SpriteAnimator() = default;

    // Remembers what is needed of the sprite's current state.
    virtual void Init(Sprite & sprite) = 0;
    // Puts the sprite back into the remembered state.
    virtual void Reset(Sprite & sprite) = 0;
    virtual bool IsOver() const = 0;
    // dt in seconds.
    virtual void Animate(Sprite & sprite, float dt) = 0;
};

// Moves the sprite's frame position by speed x dt frames, counted from firstFrame and
// wrapped into the frame count; answers whether the end of the frames was passed.
bool AdvanceSpriteFrame(Sprite & sprite, float speed, float dt, float firstFrame);

} // namespace zyn
