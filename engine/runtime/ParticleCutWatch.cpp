/*
 * Records both budgets' cut counts when built; when destroyed, each budget logs a cut only if its
 * count has moved since, so that cuts made outside this scope are not said here.
 */
#include "engine/runtime/ParticleCutWatch.h"

#include "engine/runtime/ParticleFrameBudget.h"
#include "engine/runtime/ParticleLoadBudget.h"

namespace zyn {

ParticleCutWatch::ParticleCutWatch(const std::string & file, const std::string & emitter)
    : m_File(file),
      m_Emitter(emitter),
      m_FrameCuts(ParticleFrameBudget::Current().GetCuts()),
      m_AheadCuts(ParticleLoadBudget::Current().GetCuts())
{
}

ParticleCutWatch::~ParticleCutWatch()
{
    ParticleFrameBudget::Current().SayCutSince(m_FrameCuts, m_File, m_Emitter);
    ParticleLoadBudget::Current().SayCutSince(m_AheadCuts, m_File, m_Emitter);
}

} // namespace zyn
