#include "engine/particles/ParticleEmitter.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/RandomInRange.h"
#include "engine/particles/ParticleEffectsFile.h"
#include "engine/platform/particlesim/ParticleFrameBudget.h"
#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/SystemInfo.h"

#include <algorithm>

namespace zyn {

namespace {
constexpr double c_RewindBudget = 0.5;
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
    ResetImpl();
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
    SystemInfo & clock = SystemInfo::Instance();
    const double start = clock.GetTime();
    while (t > 0.0f) {
        // Many effects started ahead in one frame each take their half second: the game's
        // end does not wait for them.
        if (clock.GetTime() - start >= c_RewindBudget || PlatformServices::IsQuitRequested()) {
            return;
        }
        const float step = std::min(t, c_RewindStep);
        Step(step);
        t -= step;
    }
}

void ParticleEmitter::Step(float dt)
{
    const std::uint64_t cuts = impl::ParticleFrameBudget::Current().GetCuts();
    AnimateImpl(m_EffectTime, dt);
    m_EffectTime += dt;
    SayCutSince(cuts);
}

void ParticleEmitter::SayCutSince(std::uint64_t cuts) const
{
    impl::ParticleFrameBudget::Current().SayCutSince(cuts, m_pFile->GetName(), m_EmitterName);
}

void ParticleEmitter::Render()
{
    if (m_Started) {
        const std::uint64_t cuts = impl::ParticleFrameBudget::Current().GetCuts();
        RenderImpl();
        SayCutSince(cuts);
    }
    UpdateZPosition(m_pFile->GetRenderer());
}

} // namespace zyn
