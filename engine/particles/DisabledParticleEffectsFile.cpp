#include "engine/particles/DisabledParticleEffectsFile.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/DisabledParticleEmitter.h"

namespace zyn {

DisabledParticleEffectsFile::DisabledParticleEffectsFile(Renderer & renderer, e_Life life)
    : m_pRenderer(&renderer), m_Life(life)
{
}

void DisabledParticleEffectsFile::CreateEmitter(const std::string & name, RefCounterPtr<ParticleEmitter> & out)
{
    out = new DisabledParticleEmitter(*this, name);
}

} // namespace zyn
