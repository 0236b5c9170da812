#pragma once

#include "engine/particles/ParticleEffectsFile.h"

namespace zyn {

// Stands in for effects that are switched off: one emitter, "DisabledEmitter", that draws
// nothing but keeps the shared timing, so listeners behave as with a real effect.
class DisabledParticleEffectsFile : public ParticleEffectsFile {
public:
    static constexpr const char * c_EmitterName = "DisabledEmitter";

    explicit DisabledParticleEffectsFile(Renderer & renderer);

    Renderer & GetRenderer() const override { return *m_pRenderer; }
    unsigned GetEmitterCount() const override { return 1; }
    std::string GetEmitterName(unsigned) const override { return c_EmitterName; }
    void CreateEmitter(const std::string & name, RefCounterPtr<ParticleEmitter> & out) override;

private:
    RefCounterPtr<Renderer> m_pRenderer;
};

} // namespace zyn
