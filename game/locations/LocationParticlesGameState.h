#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class LocParticleEffect;
class LocParticleSample;

// Which particle effects of a location run, are waiting for its next showing, and whether
// its automatic samples have started in this game.
class LocationParticlesGameState {
public:
    virtual ~LocationParticlesGameState() = default;

    // Starts every sample of the name, its emitter fast-forwarded by preRun seconds; while
    // the location is not shown the start waits for the next showing. Failures are ignored.
    virtual void StartEffect(const std::string & name, float preRun) = 0;
    // A running effect of the sample. Throws the sample's exceptions.
    virtual zyn::RefCounterPtr<LocParticleEffect> CreateEffect(LocParticleSample & sample) = 0;
    // Stops the running effects of the name and forgets its waiting starts; immediate ends
    // them in the next frame whatever still lives.
    virtual void StopEffect(const std::string & name, bool immediate) = 0;
    // e_ParticleStartCondition; Auto also marks the automatic samples started.
    virtual void StartEffectsByCondition(int condition) = 0;
    virtual void StartAllEffects() = 0;
    // Drops every running effect and every waiting start at once.
    virtual void StopAllEffects() = 0;
    virtual void Reset() = 0;
    // "StartedEffects" ("Name:time" entries) and "AutoEffectsStarted".
    virtual void Save(zyn::XmlNode & node) const = 0;
    // node may be null: nothing runs or waits then.
    virtual void Load(const zyn::XmlNode * node) = 0;
};

} // namespace TarnelCore
