#pragma once

#include "engine/particles/ParticleEffectsFile.h"

namespace zyn {

// Stands in for effects that are switched off or that did not load: one emitter,
// "DisabledEmitter", that draws nothing but keeps the shared timing, so listeners behave as
// with a real effect.
class DisabledParticleEffectsFile : public ParticleEffectsFile {
public:
    static constexpr const char * c_EmitterName = "DisabledEmitter";

    // How long its emitters count as alive. A switched-off effect lives while it emits, as
    // the effect it replaces may; one that did not load has never anything to show, so that
    // whoever waits for it to die out (a burst) is not kept waiting.
    enum class e_Life {
        WhileEmitting,
        Never,
    };

    explicit DisabledParticleEffectsFile(Renderer & renderer, e_Life life = e_Life::WhileEmitting);

    e_Life GetLife() const { return m_Life; }
    Renderer & GetRenderer() const override { return *m_pRenderer; }
    const std::string & GetName() const override { return m_Name; }
    unsigned GetEmitterCount() const override { return 1; }
    std::string GetEmitterName(unsigned) const override { return c_EmitterName; }
    void CreateEmitter(const std::string & name, RefCounterPtr<ParticleEmitter> & out) override;

private:
    RefCounterPtr<Renderer> m_pRenderer;
    e_Life m_Life;
    // It has no file.
    std::string m_Name;
};

} // namespace zyn
