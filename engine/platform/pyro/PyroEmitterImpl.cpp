/*
 * Presents a ParticleSimulation as an emitter of the Pyro interface and draws it as textured
 * squares. Each step, Prepare takes a limit from the frame's particle budget and advances the
 * particles, and Move then gives birth at the emitter's position. Render creates one vertex buffer
 * the first time it has something to draw. It writes four vertices per drawn particle and draws
 * them with alpha or additive blending. Scale and tint act only on drawing, not on the simulation.
 */
#include "engine/platform/pyro/PyroEmitterImpl.h"


#include <algorithm>
#include <cstring>

namespace PyroParticles {

namespace {
// Position, colour and one set of texture coordinates.
constexpr unsigned c_VertexFlags =
    PyroGraphics::c_VertexPosition | PyroGraphics::c_VertexColor | PyroGraphics::c_VertexTex1;
// 12 bytes of position (three floats), 4 bytes of colour, and 8 bytes of texture coordinates (two
// floats), matching the offsets in WriteQuad.
constexpr unsigned c_VertexSize = 24;
// The corners go around the square and double as its texture coordinates.
constexpr float c_Corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

unsigned char ToByte(float value)
{
    // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5, which truncates to 128.
    return static_cast<unsigned char>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

PyroEmitterImpl::PyroEmitterImpl(const PyroEmitterDesc & desc, PyroGraphics::IDevice * device,
                                 PyroGraphics::ITexture * texture)
    : m_Desc(desc), m_pDevice(device), m_pTexture(texture), m_Simulation(desc.params)
{
}

// Time and z are ignored; this only gives birth, while all movement happens in Prepare.
void PyroEmitterImpl::Move(float, float dt, float x, float y, float, bool emit)
{
    m_Simulation.Emit(dt, x, y, emit);
}

void PyroEmitterImpl::Prepare(float, float dt)
{
    // The kit prepares each step before it moves the emitter: the frame's share holds for both,
    // and is asked for what the emitter would hold after both.
    m_Simulation.SetLimit(zyn::ParticleFrameBudget::Current().ForStep(m_Share, m_Simulation.GetParams().Cost(),
                                                                      m_Simulation.Demand(dt)));
    // Only the x and y of the air vector act as wind; z is kept but unused.
    m_Simulation.Advance(dt, m_Air[0], m_Air[1]);
}

void PyroEmitterImpl::SetAirVector(float x, float y, float z)
{
    m_Air[0] = x;
    m_Air[1] = y;
    m_Air[2] = z;
}

void PyroEmitterImpl::GetAirVector(float & x, float & y, float & z) const
{
    x = m_Air[0];
    y = m_Air[1];
    z = m_Air[2];
}

void PyroEmitterImpl::SetTintColor(float r, float g, float b, float a)
{
    const float values[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) {
        m_Tint[i] = std::clamp(values[i], 0.0f, 1.0f);
    }
}

void PyroEmitterImpl::GetTintColor(float & r, float & g, float & b, float & a) const
{
    r = m_Tint[0];
    g = m_Tint[1];
    b = m_Tint[2];
    a = m_Tint[3];
}

void PyroEmitterImpl::WriteQuad(const zyn::impl::Particle & particle, bool rgba, unsigned char * out) const
{
    float color[4];
    m_Simulation.GetColor(particle, color);
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i) {
        // The tint multiplies the particle's own colour, and both are already in 0..1.
        bytes[i] = ToByte(color[i] * m_Tint[i]);
    }
    if (!rgba) {
        // For devices that are not RGBA, red and blue swap places.
        std::swap(bytes[0], bytes[2]);
    }
    // For example, size 8 at scale 2 gives a half side of 8. A particle at (10, 5) then spans (12,
    // 2) to (28, 18).
    const float half = m_Simulation.GetSize(particle) * m_Scale * 0.5f;
    const float cx = particle.x * m_Scale;
    const float cy = particle.y * m_Scale;
    for (const auto & corner : c_Corners) {
        const float vertex[3] = {cx - half + 2.0f * half * corner[0], cy - half + 2.0f * half * corner[1], 0.0f};
        std::memcpy(out, vertex, sizeof(vertex));
        std::memcpy(out + 12, bytes, 4);
        std::memcpy(out + 16, corner, 8);
        out += c_VertexSize;
    }
}

void PyroEmitterImpl::Render()
{
    const auto & particles = m_Simulation.GetParticles();
    // A failed buffer creation is remembered, so it is not tried again every frame.
    if (particles.empty() || !m_pDevice || m_BufferFailed) {
        return;
    }
    if (!m_pBuffer) {
        PyroGraphics::IVertexBuffer2 * buffer = nullptr;
        // The buffer is sized for the emitter's maxParticles from its description, with at least
        // one quad even for a limit of 0.
        const unsigned vertexCount = std::max(m_Desc.params.maxParticles, 1u) * 4;
        m_BufferFailed = m_pDevice->CreateVertexBuffer(&buffer, vertexCount, c_VertexSize, c_VertexFlags) != 0;
        m_pBuffer.reset(buffer);
        if (m_BufferFailed || !buffer) {
            m_BufferFailed = true;
            return;
        }
    }
    const bool rgba = m_pDevice->IsRGBA() != 0;
    // The budget may allow fewer particles than are alive; only the oldest count are drawn.
    const std::size_t count =
        zyn::ParticleFrameBudget::Current().ForDrawing(particles.size(), m_Simulation.GetParams().Cost(), m_Scale);
    if (count == 0) {
        return;
    }
    m_Vertices.resize(count * 4 * c_VertexSize);
    for (std::size_t i = 0; i < count; ++i) {
        WriteQuad(particles[i], rgba, m_Vertices.data() + i * 4 * c_VertexSize);
    }
    // If the write fails, nothing is drawn this frame, and the same buffer is used again next
    // time.
    if (m_pBuffer->Write(m_Vertices.data(), 0, static_cast<unsigned>(m_Vertices.size()), true) != 0) {
        return;
    }
    m_pDevice->SetRenderState(PyroGraphics::c_StateBlend, 1);
    m_pDevice->SetBlendFunc(PyroGraphics::c_BlendSrcAlpha,
                            m_Desc.additive ? PyroGraphics::c_BlendOne : PyroGraphics::c_BlendInvSrcAlpha);
    m_pDevice->SetTexture(0, m_pTexture);
    m_pDevice->RenderQuads(*m_pBuffer, 0, static_cast<unsigned>(count));
}

} // namespace PyroParticles
