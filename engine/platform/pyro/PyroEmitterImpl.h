/*
 * Declares the Pyro emitter that owns one ParticleSimulation, its frame-budget share and a lazily
 * made vertex buffer. Most interface calls forward to the simulation or store drawing settings
 * that Render reads.
 */
#pragma once

#include "engine/platform/particlesim/ParticleSimulation.h"
#include "engine/platform/pyro/PyroFileFormat.h"
#include "engine/platform/pyro/PyroParticles.h"
#include "engine/runtime/ParticleFrameBudget.h"

#include <memory>
#include <vector>

namespace PyroParticles {

// One instance of a file's emitter: a particle simulation drawn as coloured squares of the
// emitter's shape through the device.
class PyroEmitterImpl : public IPyroParticleEmitter {
public:
    // texture may be null; device and texture outlive the emitter.
    PyroEmitterImpl(const PyroEmitterDesc & desc, PyroGraphics::IDevice * device, PyroGraphics::ITexture * texture);

    // Clears the particles and reseeds the simulation; the limit last set stays until the next
    // Prepare.
    void Reset() override { m_Simulation.Reset(); }
    void Render() override;
    void Move(float time, float dt, float x, float y, float z, bool emit) override;
    void Prepare(float time, float dt) override;
    void SetAirVector(float x, float y, float z) override;
    void GetAirVector(float & x, float & y, float & z) const override;
    void SetTintColor(float r, float g, float b, float a) override;
    void GetTintColor(float & r, float & g, float & b, float & a) const override;
    int HasParticles() const override { return m_Simulation.GetParticles().empty() ? 0 : 1; }
    int GetNumParticles() const override { return static_cast<int>(m_Simulation.GetParticles().size()); }
    void SetScale(float scale) override { m_Scale = scale; }
    float GetScale() const override { return m_Scale; }
    // Matches the simulation, whose emission never ends for a duration of 0 or less.
    int IsInfinite() const override { return m_Desc.params.duration <= 0.0f ? 1 : 0; }

private:
    void WriteQuad(const zyn::impl::Particle & particle, bool rgba, unsigned char * out) const;

    // The description is held by reference, so it must outlive the emitter.
    const PyroEmitterDesc & m_Desc;
    PyroGraphics::IDevice * m_pDevice;
    PyroGraphics::ITexture * m_pTexture;
    // Stays empty until the first Render that has particles to draw.
    std::unique_ptr<PyroGraphics::IVertexBuffer2> m_pBuffer;
    bool m_BufferFailed = false;
    zyn::impl::ParticleSimulation m_Simulation;
    // Kept between steps and handed to the frame budget on every Prepare.
    zyn::ParticleFrameBudget::StepShare m_Share;
    // Reused on every Render, so the vertex bytes are not allocated again each frame.
    std::vector<unsigned char> m_Vertices;
    float m_Tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_Air[3] = {0.0f, 0.0f, 0.0f};
    // Scales drawn positions and sizes, and the budget's drawing count, but not the simulation.
    float m_Scale = 1.0f;
};

} // namespace PyroParticles
