/*
 * Fixes once, from its file's life setting, whether this emitter counts as alive while emitting or
 * never.
 */
#include "engine/particles/DisabledParticleEmitter.h"

#include "engine/particles/DisabledParticleEffectsFile.h"

namespace zyn {

DisabledParticleEmitter::DisabledParticleEmitter(DisabledParticleEffectsFile & file, const std::string & name)
    : ParticleEmitter(file, name),
      m_LivesWhileEmitting(file.GetLife() == DisabledParticleEffectsFile::e_Life::WhileEmitting)
{
}

} // namespace zyn
