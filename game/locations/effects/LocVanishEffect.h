#pragma once

#include "engine/graphics/sprites/AnimateTraveling.h"
#include "engine/runtime/Point.h"
#include "game/locations/LocEffect.h"
#include "game/locations/LocLayerEventSink.h"
#include "game/locations/LocationEventSink.h"

#include <string>

namespace zyn {
class TParticleEmitter;
}

namespace TarnelCore {

class LocLayer;
class LocObject;
class Location;
class UIBinding;

// What a found object does before it is gone: it swells, turning, to "InflateScale", then
// shrinks towards "DeflateScale" while it fades out; then a burst of particles plays where
// it stood and a trail of particles flies to the object's entry on the in-game panel. The
// object counts as vanished once it has faded out, or, with a trail, once the trail has
// arrived; the effect is over when the particles have died. The end of the location loop
// finishes it at once with the object's graphic restored.
class LocVanishEffect : public LocEffect,
                        public zyn::TravelingPathCensor,
                        public LocationEventSink {
public:
    // burstName empty: the frenzy chain of the running level picks the burst.
    LocVanishEffect(LocObject & object, Location & location, bool withTrail, const std::string & burstName);
    ~LocVanishEffect() override;
    LocVanishEffect(const LocVanishEffect &) = delete;
    LocVanishEffect & operator=(const LocVanishEffect &) = delete;

    bool IsOver() const override { return !m_pObject; }

    void OnLayerCalc(LocLayer & layer, float frameTime) override;
    void OnLayerRender(LocLayer & layer, int renderLayer) override;
    // The trail's one path point is the panel entry, in location units.
    bool AdjustTarget(zyn::AnimateTraveling & traveling, int stepIndex, int direction,
                      zyn::PointT<float> & target) override;
    void OnEndLocationLoop(Location & location) override;
    // Finishes as at the end of the location loop.
    void OnMakerStopped() override;

    zyn::TParticleEmitter * GetBurst() const { return m_pBurst.Get(); }
    zyn::TParticleEmitter * GetTrail() const { return m_pTrail.Get(); }

private:
    struct Settings {
        Settings();

        bool zOrderTop;
        float inflateScale;
        float deflateScale;
        float inflateTime;
        float deflateTime;
        float inflateRotationSpeed;
        float deflateRotationSpeed;
        float trailSpeed;
        std::string cadiEvent;
        std::string specialCadiEvent;
    };

    void MakeParticles(bool withTrail, const std::string & burstName, bool special);
    // The template numbered by the frenzy chain, else the plain burst.
    std::string ChooseBurstName() const;
    // The "Effects" object of the name, or null.
    zyn::TParticleEmitter * FindTemplate(const std::string & name) const;
    // A hidden clone of the "Effects" template at the object's anchor, or null.
    zyn::RefCounterPtr<zyn::TParticleEmitter> CloneTemplate(const std::string & name) const;
    void StartSound(bool special) const;
    // Scaling toward target in time: the factor per second. A factor that cannot be had (a
    // scale of 0, a time of 0 or less) sets the target at once and answers 1.
    float ScaleFactorTo(float target, float time) const;
    void StartShrinking();
    // False once the object's graphic is hidden.
    bool StepObject(float frameTime);
    void HideObject();
    // False once no particle is alive.
    bool StepParticles(float frameTime);
    void StepTrail(float frameTime);
    void SignalEffect(void (LocEffectEventSink::*event)(LocEffect &));
    // Back to how it was drawn before, without a word.
    void RestoreObject();
    void Finish();
    // Finish, unless it has finished already.
    void FinishNow();

    Settings m_Settings;
    zyn::RefCounterPtr<LocObject> m_pObject;
    zyn::RefCounterPtr<LocLayer> m_pLayer;
    zyn::RefCounterPtr<UIBinding> m_pBinding;
    int m_HoldToken = -1;
    Location & m_Location;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pBurst;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pTrail;
    zyn::RefCounterPtr<zyn::AnimateTraveling> m_pTraveling;
    bool m_ParticlesShown = false;
    float m_ScaleFactor = 1.0f;
    // Alpha per second; infinite fades out in one step.
    float m_FadeRate = 0.0f;
};

} // namespace TarnelCore
