#include "engine/particles/DisabledParticleEffectsFile.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/DisabledParticleEmitter.h"

namespace zyn {

DisabledParticleEffectsFile::DisabledParticleEffectsFile(Renderer & renderer) : m_pRenderer(&renderer) {}

void DisabledParticleEffectsFile::CreateEmitter(const std::string & name, RefCounterPtr<ParticleEmitter> & out)
{
    out = new DisabledParticleEmitter(*this, name);
}

} // namespace zyn
