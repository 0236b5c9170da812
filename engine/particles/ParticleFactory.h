#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class InputStream;
class ParticleEffectsFile;
class Renderer;
class ResourceLocator;

// Opens particle effect files, choosing the back end by the file's extension: "pyro" for
// the particle kit, "ptc" for the particle library (in any letter case). Their back ends live
// in platform/pyro/ and platform/magic/, wrapped by particles/pyro/ and particles/magic/.
class ParticleFactory : public FrameworkSingleton {
public:
    static ParticleFactory & Instance();

    // A data resource, localised for the loader's language; throws the resource-not-found
    // exception with the locator as given.
    void CreateParticleEffectsFile(Renderer & renderer, const ResourceLocator & locator,
                                   RefCounterPtr<ParticleEffectsFile> & out);
    void CreateParticleEffectsFile(Renderer & renderer, InputStream & stream, RefCounterPtr<ParticleEffectsFile> & out);
    // A file of the file system.
    void CreateParticleEffectsFile(Renderer & renderer, const std::string & path,
                                   RefCounterPtr<ParticleEffectsFile> & out);

private:
    friend class zyn::FrameworkSingletonFactory;
    ParticleFactory() = default;

    void CreateParticleEffectsFileImpl(Renderer & renderer, InputStream & stream, const std::string & name,
                                       RefCounterPtr<ParticleEffectsFile> & out);
};

} // namespace zyn
