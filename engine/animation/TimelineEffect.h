#pragma once

#include "engine/animation/TimelineObject.h"

#include <string>
#include <vector>

namespace zyn {

// One effect of an effect key frame; what the string names is the executing object's business.
struct TimelineEffectInfo {
    // "cadi" in XML.
    static constexpr int c_SoundCue = 0;
    // "particle" in XML.
    static constexpr int c_Particle = 1;

    int type = c_SoundCue;
    std::string effect;

    bool operator==(const TimelineEffectInfo & other) const { return type == other.type && effect == other.effect; }
};

// Performs the effects of effect key frames as the timeline passes them.
class TimelineEffect : public TimelineObject {
public:
    std::string GetPersistId() const override { return "TimelineEffect"; }
    void GetSupportedKeyFrameTypes(std::vector<e_KeyFrameType> & out) const override;

    virtual void ExecuteEffect(const std::vector<TimelineEffectInfo> &) {}
    // Appends the particle effects the object will need.
    virtual void GetParticleEffectStrings(std::vector<std::string> &) const {}

    // The frame at which effects were last considered.
    void SetLastFrame(float frame) { m_LastFrame = frame; }
    float GetLastFrame() const { return m_LastFrame; }

private:
    float m_LastFrame = 0.0f;
};

} // namespace zyn
