#include "engine/particles/ParticleEmitter.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/RandomInRange.h"
#include "engine/particles/ParticleEffectsFile.h"
#include "engine/runtime/ParticleFrameBudget.h"
#include "engine/runtime/ParticleLoadBudget.h"
#include "engine/runtime/PlatformServices.h"

#include <algorithm>

namespace zyn {

namespace {
constexpr float c_RewindStep = 0.2f;
} // namespace

ParticleEmitter::ParticleEmitter(ParticleEffectsFile & file, const std::string & emitterName)
    : m_pFile(&file), m_EmitterName(emitterName)
{
}

RectT<float> ParticleEmitter::GetPlacementRect(bool full) const
{
    const PointT<float> topLeft = Placement().GetTopLeft(0.0f, 0.0f, full);
    return RectT<float>(topLeft.x, topLeft.y, topLeft.x, topLeft.y);
}

bool ParticleEmitter::IsEndless() const
{
    return m_RestartPeriod > 0.0f || m_RestartDelay >= 0.0f;
}

void ParticleEmitter::SetStartDelay(float delay)
{
    m_StartDelay = delay;
    m_RemainingStartDelay = delay;
}

void ParticleEmitter::SetRestartPeriod(float minimum, float maximum)
{
    m_RestartPeriodMin = minimum;
    m_RestartPeriodMax = std::max(minimum, maximum);
    DrawRestartPeriod();
}

void ParticleEmitter::DrawRestartPeriod()
{
    m_RestartPeriod = RandomInRange(m_RestartPeriodMin, m_RestartPeriodMax);
}

void ParticleEmitter::Reset()
{
    {
        const ParticleCutWatch watch = WatchCuts();
        ResetImpl();
    }
    SetEmitting(true);
    m_DeadTime = 0.0f;
    m_Started = false;
    m_EffectTime = 0.0f;
    m_RemainingStartDelay = m_StartDelay;
    DrawRestartPeriod();
}

bool ParticleEmitter::Animate(float dt)
{
    if (!m_Started) {
        m_RemainingStartDelay -= dt;
        if (m_RemainingStartDelay > 0.0f) {
            return false;
        }
        m_Started = true;
        Signal(&ParticleEmitterEventSink::OnParticleEmitterStarted, *this);
    }
    Step(dt);
    if (!IsAlive()) {
        m_DeadTime += dt;
    }
    if (IsEmitting() && IsRestartDue()) {
        Restart();
    }
    return true;
}

bool ParticleEmitter::IsRestartDue() const
{
    if (m_RestartPeriod != 0.0f && m_RestartPeriod <= m_EffectTime) {
        return true;
    }
    return m_RestartDelay >= c_NoRestartDelay && !IsAlive() && m_RestartDelay <= m_DeadTime;
}

void ParticleEmitter::Restart()
{
    ResetImpl();
    DrawRestartPeriod();
    m_DeadTime = 0.0f;
    m_EffectTime = 0.0f;
    Signal(&ParticleEmitterEventSink::OnParticleEmitterRestarted, *this);
}

void ParticleEmitter::Rewind(float t)
{
    if (m_RemainingStartDelay > 0.0f) {
        const float step = std::min(t, m_RemainingStartDelay);
        m_RemainingStartDelay -= step;
        t -= step;
    }
    // The steps are counted, not timed, against what every effect of the frame may step ahead
    // together, so that many effects started ahead at once cost no more than one, and what is
    // cut is the same on every machine. The first step goes whatever is left: the frame's own
    // budget bounds it together with every other effect's steps of the frame.
    ParticleLoadBudget & ahead = ParticleLoadBudget::Current();
    const ParticleFrameBudget & frame = ParticleFrameBudget::Current();
    const ParticleCutWatch watch = WatchCuts();
    // Many effects started ahead in one frame: the game's end does not wait for them.
    while (t > 0.0f && !PlatformServices::IsQuitRequested()) {
        const double before = frame.GetStepWork();
        const float step = std::min(t, c_RewindStep);
        Step(step);
        t -= step;
        // A step in which the emitter did not move (it stopped) costs nothing and names no line.
        const double work = frame.GetStepWork() - before;
        ahead.Spend(work);
        if (t > 0.0f && work > 0.0 && !ahead.HasRoom(frame.GetLastStepLine())) {
            break;
        }
    }
}

void ParticleEmitter::Step(float dt)
{
    const ParticleCutWatch watch = WatchCuts();
    AnimateImpl(m_EffectTime, dt);
    m_EffectTime += dt;
}

ParticleCutWatch ParticleEmitter::WatchCuts() const
{
    return ParticleCutWatch(m_pFile->GetName(), m_EmitterName);
}

void ParticleEmitter::Render()
{
    if (m_Started) {
        const ParticleCutWatch watch = WatchCuts();
        RenderImpl();
    }
    UpdateZPosition(m_pFile->GetRenderer());
}

} // namespace zyn
