#pragma once

#include "engine/animation/TimelineEffect.h"

namespace TarnelCore {

class LocObject;

// The effect events of a location object's timeline: a sound event starts (or, written with
// a leading "~", stops) a sound, a particle event starts a new instance of the location's
// sample of that name. Events do something only while the object is shown on a location
// screen whose loop runs.
class LocAnimationEffect : public zyn::TimelineEffect {
public:
    explicit LocAnimationEffect(LocObject & owner) : m_Owner(owner) {}

    void ExecuteEffect(const std::vector<zyn::TimelineEffectInfo> & effects) override;
    // The names of the location's particle samples.
    void GetParticleEffectStrings(std::vector<std::string> & out) const override;

private:
    void ExecuteSound(const std::string & event) const;
    void ExecuteParticle(const std::string & name) const;

    LocObject & m_Owner;
};

} // namespace TarnelCore
