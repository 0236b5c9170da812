#pragma once

#include "engine/particles/ParticleEmitter.h"

#include <string>

namespace zyn {

class MP_Emitter;
class MagicParticleEffectsFile;

// The library's loop modes: "loop" 1, "forever" 2, anything else 0.
enum class e_MagicLoopMode : int {
    None = 0,
    Loop = 1,
    Forever = 2,
};

e_MagicLoopMode StringToMagicLoopMode(const std::string & text);

// An emitter of a "ptc" file: its own duplicate of the file's template, simulated at the
// placement's plain anchor and drawn shifted by what the censor and translation add.
class MagicParticleEmitter : public ParticleEmitter {
public:
    // Throws "Invalid particle emitter: NAME." when the file has no such emitter.
    MagicParticleEmitter(MagicParticleEffectsFile & file, const std::string & name);
    ~MagicParticleEmitter() override;

    // "LoopMode" (always applied; absent means 0) and "Direction" (only when present).
    void SetSpecialParameters(const SettingsNode & node) override;
    void SetScaling(float scale) override;
    float GetScaling() const override;
    // Stopping lets the live particles play out; starting resumes emission.
    void SetEmitting(bool emitting) override;
    bool IsEmitting() const override { return m_Emitting; }
    bool IsAlive() const override;
    bool IsEndless() const override;

    void SetLoopMode(e_MagicLoopMode mode);
    e_MagicLoopMode GetLoopMode() const;
    void SetDirection(float degrees);
    float GetDirection() const;

    // Takes effect when the shared manager is next created.
    static void EnableMultiRenderersSupport() { s_MultiRenderers = true; }
    static bool IsMultiRenderersSupportEnabled() { return s_MultiRenderers; }

protected:
    void ResetImpl() override;
    void AnimateImpl(float effectTime, float dt) override;
    void RenderImpl() override;

private:
    // The library's emitter of the name, of which a cut of its steps ahead is named in the log.
    MP_Emitter * Instantiate(const MagicParticleEffectsFile & file, const std::string & name) const;
    // Starts or stops the emission of the library's emitter.
    void ApplyEmitting(bool emitting);
    MagicParticleEffectsFile & GetMagicFile() const;

    MP_Emitter * m_pEmitter;
    bool m_Emitting = true;

    static bool s_MultiRenderers;
};

} // namespace zyn
