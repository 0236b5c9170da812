#pragma once

#include "engine/animation/TimelineSpriteCapableGraphic.h"
#include "engine/graphics/sprites/Sprite.h"

namespace zyn {

// Drives a sprite, its frames included. Positions move in fractions of a unit.
class TimelineSpriteImpl : public TimelineSpriteCapableGraphic {
public:
    TimelineSpriteImpl(Sprite & sprite, const TimelineEditorView * view);

    // The base kinds, then sprite frame when the sprite has several frames.
    void GetSupportedKeyFrameTypes(std::vector<e_KeyFrameType> & out) const override;
    unsigned GetSpriteFrameCount() const override { return m_pSprite->GetFrameCount(); }
    // Shows floor(frame) running forward and ceil(frame) running backward, so that each whole
    // frame shows for the same span either way.
    void SetSpriteFrame(float frame, float rate) override;
    float GetSpriteFrame() const override { return m_SpriteFrame; }

private:
    RefCounterPtr<Sprite> m_pSprite;
    float m_SpriteFrame;
};

} // namespace zyn
