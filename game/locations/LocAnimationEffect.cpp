/*
 * Runs the timeline effect events of a location object. ExecuteEffect checks once that the owner
 * is on a screen that allows activation. It then sends each sound event to ExecuteSound and each
 * particle event to ExecuteParticle, and ignores any other event type. ExecuteSound relies on that
 * check, since it reaches the screen again without testing it.
 */
#include "game/locations/LocAnimationEffect.h"

#include "engine/runtime/Exception.h"
#include "engine/screens/GameContext.h"
#include "engine/sound/GameSound.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocParticleEffect.h"
#include "game/locations/LocParticleSample.h"
#include "game/locations/Location.h"
#include "game/locations/LocationParticles.h"

namespace TarnelCore {

void LocAnimationEffect::ExecuteEffect(const std::vector<zyn::TimelineEffectInfo> & effects)
{
    const LocationInfoScreen * screen = m_Owner.GetScreen();
    // Without a screen, or while the screen allows no activation, the whole batch is dropped
    // rather than kept for later.
    if (!screen || !screen->IsActivationAllowed()) {
        return;
    }
    for (const zyn::TimelineEffectInfo & effect : effects) {
        if (effect.type == zyn::TimelineEffectInfo::c_SoundCue) {
            ExecuteSound(effect.effect);
        } else if (effect.type == zyn::TimelineEffectInfo::c_Particle) {
            ExecuteParticle(effect.effect);
        }
    }
}

void LocAnimationEffect::ExecuteSound(const std::string & event) const
{
    const zyn::GameContext & context = m_Owner.GetScreen()->GetContext();
    // An empty event has no first character to test, and a context without sound has no engine to
    // ask.
    if (event.empty() || !context.HasSound()) {
        return;
    }
    zyn::CadiSoundEngine & engine = context.GetSound().CadiEngine();
    // A leading '~' means stop: "~door" stops the sound "door", and everything after the mark is
    // the name.
    if (event[0] == '~') {
        engine.StopSound(event.substr(1), false);
        return;
    }
    engine.StartSound(event, false);
}

void LocAnimationEffect::ExecuteParticle(const std::string & name) const
{
    Location * location = m_Owner.GetLocation();
    if (!location) {
        return;
    }
    LocationParticles & particles = location->GetParticles();
    LocParticleSample * sample = particles.FindSample(name);
    if (!sample) {
        return;
    }
    try {
        particles.CreateEffect(*sample);
    } catch (const zyn::Exception &) {
        // A sample that cannot play is skipped, as the location's own starts skip it.
    }
}

void LocAnimationEffect::GetParticleEffectStrings(std::vector<std::string> & out) const
{
    // Appends to out without clearing it; an owner without a location leaves out unchanged.
    if (const Location * location = m_Owner.GetLocation()) {
        for (const auto & sample : location->GetParticles().GetSamples()) {
            out.push_back(sample->GetName());
        }
    }
}

} // namespace TarnelCore
