#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/locations/LocLayerEventSink.h"
#include "game/locations/LocationInfoScreen.h"
#include "game/locations/LocationParticlesGameState.h"
#include "game/locations/LocationParticlesSettings.h"

#include <string>
#include <vector>

namespace TarnelCore {

class Location;

// The particle effects of a location, owned by it: the samples of its settings, the effects
// that run on its screen, and the starts that wait for its next showing. The automatic
// samples start at the first showing in a game; what ran when the location was left runs
// again when it is shown next, persistent samples from where they were.
class LocationParticles : public LocationParticlesSettings,
                          public LocationParticlesGameState,
                          public LocLayerEventSink {
public:
    using Effects = std::vector<zyn::RefCounterPtr<LocParticleEffect>>;

    // The longest pre-run that a waiting start may ask for: a start from a tampered or old
    // save must not stall the showing of the location.
    static constexpr float c_MaxPreRun = 30.0f;

    explicit LocationParticles(Location & location);
    ~LocationParticles() override;
    LocationParticles(const LocationParticles &) = delete;
    LocationParticles & operator=(const LocationParticles &) = delete;

    zyn::RefCounterPtr<LocParticleSample> AddSample() override;
    void RemoveSample(LocParticleSample & sample) override;
    const Samples & GetSamples() const override { return m_Samples; }
    LocParticleSample * FindSample(const std::string & name) const override;
    void Write(zyn::XmlNode & node) const override;
    void Read(const zyn::XmlNode & node) override;

    void StartEffect(const std::string & name, float preRun) override;
    zyn::RefCounterPtr<LocParticleEffect> CreateEffect(LocParticleSample & sample) override;
    void StopEffect(const std::string & name, bool immediate) override;
    void StartEffectsByCondition(int condition) override;
    void StartAllEffects() override;
    void StopAllEffects() override;
    void Reset() override;
    void Save(zyn::XmlNode & node) const override;
    void Load(const zyn::XmlNode * node) override;

    // Builds the samples' emitters on the screen and starts what waits.
    void AttachScreen(LocationInfoScreen & screen, const zyn::ProgressInfo & progress);
    // Stops everything; what ran waits for the next showing.
    void Detach();
    // At the end of a location loop: effects that neither loop for ever nor restart stop
    // emitting and go once their particles have died.
    void StopFiniteEffects();
    void StartPendingEffects();
    // "Name:time" entries in name order, joined with ",": the waiting starts, then the
    // running effects that are not stopping (time 0 unless the sample is persistent).
    std::string BuildStartedEffects() const;

    Location & GetLocation() const { return m_Location; }
    const Effects & GetEffects() const { return m_Effects; }
    const std::vector<std::string> & GetPending() const { return m_Pending; }
    bool AreAutoEffectsStarted() const { return m_AutoEffectsStarted; }

    // Drops the effects that have finished.
    void OnLayerCalc(LocLayer & layer, float frameTime) override;

private:
    Location & m_Location;
    zyn::ScreenRefCounterPtr<LocationInfoScreen> m_pScreen;
    Samples m_Samples;
    Effects m_Effects;
    std::vector<std::string> m_Pending;
    bool m_AutoEffectsStarted = false;
};

} // namespace TarnelCore
