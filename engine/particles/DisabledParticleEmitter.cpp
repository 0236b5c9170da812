#include "engine/particles/DisabledParticleEmitter.h"

#include "engine/particles/DisabledParticleEffectsFile.h"

namespace zyn {

DisabledParticleEmitter::DisabledParticleEmitter(DisabledParticleEffectsFile & file, const std::string & name)
    : ParticleEmitter(file, name)
{
}

} // namespace zyn
