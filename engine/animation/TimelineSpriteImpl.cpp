#include "engine/animation/TimelineSpriteImpl.h"

#include <cmath>

namespace zyn {

TimelineSpriteImpl::TimelineSpriteImpl(Sprite & sprite, const TimelineEditorView * view)
    : TimelineSpriteCapableGraphic(sprite, view), m_pSprite(&sprite), m_SpriteFrame(sprite.GetFrame())
{
    sprite.Placement().SetMaintainIntegerPosition(false);
}

void TimelineSpriteImpl::GetSupportedKeyFrameTypes(std::vector<e_KeyFrameType> & out) const
{
    TimelineSpriteCapableGraphic::GetSupportedKeyFrameTypes(out);
    if (GetSpriteFrameCount() > 1) {
        out.push_back(e_KeyFrameType::SpriteFrame);
    }
}

void TimelineSpriteImpl::SetSpriteFrame(float frame, float rate)
{
    m_SpriteFrame = frame;
    const unsigned count = GetSpriteFrameCount();
    if (!std::isfinite(frame) || count == 0) {
        return;
    }
    // Wrapped here in double precision: extrapolated tracks reach frame numbers where the
    // sprite's own single-precision wrap would land outside its frames.
    const double whole = rate >= 0 ? std::floor(frame) : std::ceil(frame);
    double wrapped = std::fmod(whole, static_cast<double>(count));
    if (wrapped < 0) {
        wrapped += count;
    }
    m_pSprite->SetFrame(static_cast<float>(wrapped));
}

} // namespace zyn
