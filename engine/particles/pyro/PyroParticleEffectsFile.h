#pragma once

#include "engine/particles/ParticleEffectsFile.h"
#include "engine/platform/pyro/PyroParticles.h"
#include "engine/runtime/RefCounter.h"

#include <memory>
#include <string>

namespace zyn {

class InputRandomAccessStream;

namespace impl {
class PyroLibrary;
}

// A "pyro" file played by the particle kit on the renderer's shared kit library.
class PyroParticleEffectsFile : public ParticleEffectsFile {
public:
    // Both throw an Exception with the kit's message and the file's name for a file the kit
    // refuses. A file read from a stream is named as the game's data names it (name), which
    // the log says it by.
    PyroParticleEffectsFile(Renderer & renderer, InputRandomAccessStream & stream, const std::string & name);
    PyroParticleEffectsFile(Renderer & renderer, const std::string & path);
    ~PyroParticleEffectsFile() override;

    Renderer & GetRenderer() const override { return *m_pRenderer; }
    const std::string & GetName() const override { return m_Name; }
    unsigned GetEmitterCount() const override;
    std::string GetEmitterName(unsigned index) const override;
    void CreateEmitter(const std::string & name, RefCounterPtr<ParticleEmitter> & out) override;

    // A new kit emitter, owned by the caller.
    PyroParticles::IPyroParticleEmitter * CreatePyroEmitter(const char * name) const;

private:
    template <class Source>
    void Open(Source && source, const std::string & name);

    RefCounterPtr<Renderer> m_pRenderer;
    std::string m_Name;
    impl::PyroLibrary * m_pLibrary = nullptr;
    std::unique_ptr<PyroParticles::IPyroFile> m_pFile;
};

} // namespace zyn
