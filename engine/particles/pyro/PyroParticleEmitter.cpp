/*
 * Drives one kit emitter for the engine. Settings choose whether it counts particles exactly.
 * AnimateImpl moves it to the placement each frame and latches whether it has ever had particles,
 * and IsAlive reads that latch. In exact-count mode a stopped emitter is frozen, so it is neither
 * animated nor drawn.
 */
#include "engine/particles/pyro/PyroParticleEmitter.h"

#include "engine/particles/pyro/PyroParticleEffectsFile.h"
#include "engine/resources/SettingsNode.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {
// Scales this close to 0 would send the kit to infinity; such an effect is simulated
// unscaled (and drawn at its vanishing scale).
constexpr float c_MinScale = 1e-6f;
} // namespace

PyroParticleEmitter::PyroParticleEmitter(PyroParticleEffectsFile & file, const std::string & name)
    : ParticleEmitter(file, name), m_pKit(file.CreatePyroEmitter(name.c_str()))
{
}

PyroParticleEmitter::~PyroParticleEmitter() = default;

void PyroParticleEmitter::SetSpecialParameters(const SettingsNode & node)
{
    m_ExactParticleCount = node.GetValue<bool>("ExactParticleCountEmitter", false);
}

bool PyroParticleEmitter::IsAlive() const
{
    if (m_ExactParticleCount) {
        return IsEmitting();
    }
    // Until the first particle has been seen, the emitter counts as alive.
    return !m_AliveSeen || m_pKit->HasParticles() == 1;
}

bool PyroParticleEmitter::IsEndless() const
{
    return m_pKit->IsInfinite() != 0 || ParticleEmitter::IsEndless();
}

void PyroParticleEmitter::SetTintColor(const Color & color)
{
    m_pKit->SetTintColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

Color PyroParticleEmitter::GetTintColor() const
{
    float values[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_pKit->GetTintColor(values[0], values[1], values[2], values[3]);
    std::uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        // Kit values are clamped to 0..1 and truncated: 1.2 gives 255, 0.5 gives 127.
        bytes[i] = static_cast<std::uint8_t>(std::clamp(values[i], 0.0f, 1.0f) * 255.0f);
    }
    return Color(bytes[0], bytes[1], bytes[2], bytes[3]);
}

PointT<float> PyroParticleEmitter::GetAirVector() const
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    m_pKit->GetAirVector(x, y, z);
    // The kit's z value is dropped.
    return PointT<float>(x, y);
}

void PyroParticleEmitter::ResetImpl()
{
    m_pKit->Reset();
    // Clearing the latch makes a reset emitter alive again until its particles appear and die out.
    m_AliveSeen = false;
}

void PyroParticleEmitter::AnimateImpl(float effectTime, float dt)
{
    if (IsFrozen()) {
        return;
    }
    m_pKit->Prepare(effectTime, dt);
    const PointT<float> position = Placement().GetPosition(true);
    float scale = m_pKit->GetScale();
    // Dividing by the kit's scale offsets its scaled drawing: scale 2 and position (100, 40) move
    // the kit to (50, 20). A scale near zero divides by 1 instead.
    if (std::fabs(scale) < c_MinScale) {
        scale = 1.0f;
    }
    m_pKit->Move(effectTime, dt, position.x / scale, position.y / scale, 0.0f, m_Emitting);
    m_AliveSeen = m_AliveSeen || m_pKit->HasParticles() == 1;
}

void PyroParticleEmitter::RenderImpl()
{
    if (!IsFrozen()) {
        m_pKit->Render();
    }
}

} // namespace zyn
