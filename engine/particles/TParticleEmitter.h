#pragma once

#include "engine/graphics/sprites/AnimateTraveling.h"
#include "engine/graphics/timing/RendererClock.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectFactory.h"

#include <string>

namespace zyn {

class GameContext;
class TSound;

namespace impl {
class ParticleEffectCache;
} // namespace impl

// Where a particle object places its emitter at every start.
enum class e_EmitterRandomPos : int {
    None = 0,
    Parent = 1,
    Screen = 2,
    World = 3,
};

// "" none, "world", "screen" or "true", "parent"; anything else none (case matters).
e_EmitterRandomPos StringToEmitterRandomPos(const std::string & text);

// A particle emitter on a screen ("TParticleEmitter"): the effect file and emitter its node
// names, with timing ranges, scale and placement, an optional random place at every start,
// a travelling path that ends the emission when it is over, a sound at every start, and
// its own clock when it must run whatever its screen passes.
class TParticleEmitter : public TObject, public ParticleEmitterEventSink {
public:
    TParticleEmitter(Screen & screen, SettingsNode & node);
    ~TParticleEmitter() override;

    void UpdateLocalizedResources() override {}
    // Built again from the node: an emitter in its initial state with new random draws.
    RefCounterPtr<TObject> Clone() const override;
    void Reset() override;
    void CalcScene(float dt) override;
    void Render() override { m_pEmitter->Render(); }
    Graphic * GetGraphic() const override { return m_pEmitter.Get(); }

    ParticleEmitter & GetEmitter() const { return *m_pEmitter; }
    void SetSpeedMult(float speed) { m_SpeedMult = speed; }
    void SetRandomPos(e_EmitterRandomPos mode) { m_RandomPos = mode; }
    e_EmitterRandomPos GetRandomPos() const { return m_RandomPos; }
    void SetTravelingPath(AnimateTraveling * path) { m_pPath = path; }
    AnimateTraveling * GetTravelingPath() const { return m_pPath.Get(); }
    void SetClock(RendererClock & clock) { m_pClock = &clock; }
    void PlaySound() const;
    TSound * GetSound() const { return m_pSound.Get(); }

    void OnParticleEmitterStarted(ParticleEmitter &) override { PlaySound(); }
    void OnParticleEmitterRestarted(ParticleEmitter &) override;

    // Keeps the effect file the node names loaded in the context's renderer while out holds it.
    static void CacheParticleEmitter(GameContext & context, SettingsNode & node, RefCounterPtr<RefCounter> & out);

private:
    void CreateEmitter(SettingsNode & node);
    void CreateTravelingPath(SettingsNode & node);
    void PlaceAtRandom();
    void ReturnToPathStart();

    impl::ParticleEffectCache * m_pCache;
    RefCounterPtr<ParticleEmitter> m_pEmitter;
    e_EmitterRandomPos m_RandomPos = e_EmitterRandomPos::None;
    bool m_RandomPosPending = true;
    float m_SpeedMult = 1.0f;
    RefCounterPtr<AnimateTraveling> m_pPath;
    RefCounterPtr<RendererClock> m_pClock;
    RefCounterPtr<TSound> m_pSound;
};

namespace impl {

class TParticleEmitterFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TParticleEmitter"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl
} // namespace zyn
