#pragma once

#include "engine/graphics/drawables/Graphic.h"
#include "engine/particles/ParticleEmitterEventSink.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/ParticleCutWatch.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class ParticleEffectsFile;
class SettingsNode;

// One running particle effect, drawn as a Graphic at its placement's anchor. The back end
// simulates and draws the particles; this base keeps the timing every back end shares: a
// start delay, restarts after a period or after the effect has died out, the effect time
// and fast-forwarding. Copies share the sink list of their original.
class ParticleEmitter : public Graphic, public EventSourceT<ParticleEmitterEventSink> {
public:
    // A restart delay below this means no restart by delay.
    static constexpr float c_NoRestartDelay = -0.00001f;

    ParticleEmitter(ParticleEffectsFile & file, const std::string & emitterName);

    // An empty rectangle at the anchor: particles have no extent of their own.
    RectT<float> GetPlacementRect(bool full) const override;

    // The back end's own keys of an object's settings node.
    virtual void SetSpecialParameters(const SettingsNode & node) = 0;
    virtual void SetScaling(float scale) = 0;
    virtual float GetScaling() const = 0;
    // Whether new particles are born; an emitter that does not emit is never restarted.
    virtual void SetEmitting(bool emitting) = 0;
    virtual bool IsEmitting() const = 0;
    // Whether the effect still has anything to show.
    virtual bool IsAlive() const = 0;
    // A restart period or a restart delay is set; back ends add their own endless effects.
    virtual bool IsEndless() const;

    ParticleEffectsFile & GetEffectsFile() const { return *m_pFile; }
    const std::string & GetEmitterName() const { return m_EmitterName; }
    float GetEffectTime() const { return m_EffectTime; }
    float GetStartDelay() const { return m_StartDelay; }
    void SetStartDelay(float delay);
    // The range [min, max(min, max)]; a period is drawn in it now and at every restart.
    void SetRestartPeriod(float minimum, float maximum);
    float GetRestartPeriod() const { return m_RestartPeriod; }
    void SetRestartDelay(float delay) { m_RestartDelay = delay; }
    float GetRestartDelay() const { return m_RestartDelay; }

    // Back to waiting for the full start delay, emitting, with a fresh simulation.
    void Reset();
    // One time step; false while the start delay is still running.
    bool Animate(float dt);
    // Fast-forwards by t seconds in steps of at most 0.2 s, as far as the steps ahead of the
    // frame's effects together may go (ParticleLoadBudget) and stopping when the game is to end;
    // never restarts and sends no events.
    void Rewind(float t);
    // Draws once started; takes the draw-order stamp either way.
    void Render();

protected:
    ParticleEmitter(const ParticleEmitter &) = default;

    // Names in the log, once each, the cuts that the particle budgets make of the emitter
    // while the watch lives.
    ParticleCutWatch WatchCuts() const;

    virtual void ResetImpl() = 0;
    // effectTime is the effect time before this step.
    virtual void AnimateImpl(float effectTime, float dt) = 0;
    virtual void RenderImpl() = 0;

private:
    // One step of dt seconds; a cut that a budget makes of it is named in the log, once.
    void Step(float dt);
    void DrawRestartPeriod();
    bool IsRestartDue() const;
    void Restart();

    RefCounterPtr<ParticleEffectsFile> m_pFile;
    std::string m_EmitterName;
    float m_StartDelay = 0.0f;
    float m_RestartPeriodMin = 0.0f;
    float m_RestartPeriodMax = 0.0f;
    float m_RestartPeriod = 0.0f;
    float m_RestartDelay = -1.0f;
    bool m_Started = false;
    float m_EffectTime = 0.0f;
    float m_DeadTime = 0.0f;
    float m_RemainingStartDelay = 0.0f;
};

} // namespace zyn
