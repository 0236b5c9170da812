#pragma once

#include "engine/particles/ParticleEmitter.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/Point.h"

namespace zyn {

class DisabledParticleEffectsFile;

// Draws nothing; alive exactly while it emits, or never when its file says so. Tint and air vector are only stored, so
// callers can treat it like a kit emitter.
class DisabledParticleEmitter : public ParticleEmitter {
public:
    DisabledParticleEmitter(DisabledParticleEffectsFile & file, const std::string & name);

    void SetSpecialParameters(const SettingsNode &) override {}
    void SetScaling(float scale) override { m_Scaling = scale; }
    float GetScaling() const override { return m_Scaling; }
    void SetEmitting(bool emitting) override { m_Emitting = emitting; }
    bool IsEmitting() const override { return m_Emitting; }
    bool IsAlive() const override { return m_LivesWhileEmitting && IsEmitting(); }

    void SetTintColor(const Color & color) { m_TintColor = color; }
    Color GetTintColor() const { return m_TintColor; }
    void SetAirVector(const PointT<float> & air) { m_AirVector = air; }
    PointT<float> GetAirVector() const { return m_AirVector; }
    int GetParticleCount() const { return 0; }

protected:
    void ResetImpl() override {}
    void AnimateImpl(float, float) override {}
    void RenderImpl() override {}

private:
    Color m_TintColor = Color::Black();
    PointT<float> m_AirVector;
    float m_Scaling = 1.0f;
    bool m_Emitting = true;
    bool m_LivesWhileEmitting;
};

} // namespace zyn
