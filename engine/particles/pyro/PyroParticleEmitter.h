#pragma once

#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/pyro/PyroParticles.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/Point.h"

#include <memory>

namespace zyn {

class PyroParticleEffectsFile;

// An emitter of a "pyro" file: the kit simulates it at the placement's censored and
// translated anchor, divided by the kit's scale, and draws it scaled.
class PyroParticleEmitter : public ParticleEmitter {
public:
    PyroParticleEmitter(PyroParticleEffectsFile & file, const std::string & name);
    ~PyroParticleEmitter() override;

    // "ExactParticleCountEmitter": when it stops emitting the effect freezes and hides at once.
    void SetSpecialParameters(const SettingsNode & node) override;
    void SetScaling(float scale) override { m_pKit->SetScale(scale); }
    float GetScaling() const override { return m_pKit->GetScale(); }
    void SetEmitting(bool emitting) override { m_Emitting = emitting; }
    bool IsEmitting() const override { return m_Emitting; }
    // Alive until the kit has once had particles and lost them all.
    bool IsAlive() const override;
    bool IsEndless() const override;

    int GetParticleCount() const { return m_pKit->GetNumParticles(); }
    void SetTintColor(const Color & color);
    Color GetTintColor() const;
    void SetAirVector(const PointT<float> & air) { m_pKit->SetAirVector(air.x, air.y, 0.0f); }
    PointT<float> GetAirVector() const;

protected:
    void ResetImpl() override;
    void AnimateImpl(float effectTime, float dt) override;
    void RenderImpl() override;

private:
    bool IsFrozen() const { return m_ExactParticleCount && !m_Emitting; }

    std::unique_ptr<PyroParticles::IPyroParticleEmitter> m_pKit;
    bool m_ExactParticleCount = false;
    bool m_Emitting = true;
    bool m_AliveSeen = false;
};

} // namespace zyn
