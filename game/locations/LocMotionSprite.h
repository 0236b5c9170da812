#pragma once

#include "game/locations/LocTimelineSprite.h"

namespace TarnelCore {

class LocObject;

// The picture of a location object as the one-frame sprite of its motion's timeline.
class LocMotionSprite : public LocTimelineSprite {
public:
    explicit LocMotionSprite(LocObject & owner) : m_Owner(owner) {}

    std::string GetPersistId() const override { return "LocMotionSprite"; }
    // One frame: setting it only keeps the value.
    void SetSpriteFrame(float value, float /*direction*/) override { m_FrameValue = value; }
    float GetSpriteFrame() const override { return m_FrameValue; }
    void SetPivotOffset(const zyn::PointT<float> & offset) override;
    zyn::PointT<float> GetPivotOffset() const override;
    zyn::CapableGraphic & GetGraphic() const override;

protected:
    const LocationInfoScreen * GetShowingScreen() const override;

private:
    LocObject & m_Owner;
    float m_FrameValue = 0.0f;
};

} // namespace TarnelCore
