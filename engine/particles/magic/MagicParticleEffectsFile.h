#pragma once

#include "engine/particles/ParticleEffectsFile.h"
#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {

class InputStream;
class MP_Emitter;
class MP_ManagerSentry;

// A "ptc" file: its emitters loaded as templates into the process's shared particle
// manager, their frames put into atlases on the renderer.
class MagicParticleEffectsFile : public ParticleEffectsFile {
public:
    // name locates the file; static atlas pictures are looked for in its folder. Bytes the
    // library cannot read give a file without emitters.
    MagicParticleEffectsFile(Renderer & renderer, InputStream & stream, const std::string & name);
    ~MagicParticleEffectsFile() override;

    Renderer & GetRenderer() const override { return *m_pRenderer; }
    const std::string & GetName() const override { return m_Name; }
    unsigned GetEmitterCount() const override { return static_cast<unsigned>(m_Templates.size()); }
    std::string GetEmitterName(unsigned index) const override;
    void CreateEmitter(const std::string & name, RefCounterPtr<ParticleEmitter> & out) override;

    // A new duplicate of the named template, or null.
    MP_Emitter * CreateMagicEmitter(const std::string & name) const;
    void DestroyMagicEmitter(MP_Emitter * emitter) const;

    // The shared manager while any "ptc" file exists, else null.
    static MP_ManagerSentry * s_pSentry;

private:
    void CollectNames(int file, const std::string & path, std::vector<std::string> & names) const;

    RefCounterPtr<Renderer> m_pRenderer;
    std::string m_Name;
    std::vector<MP_Emitter *> m_Templates;
};

} // namespace zyn
