/*
 * Implements the particle kit's graphics device on the engine renderer. Blend and texture calls
 * only record state in m_Params, and RenderQuads draws a vertex buffer's quads with whatever was
 * recorded last. Vertex buffers, textures and bitmaps are created as engine objects and returned
 * through out-parameters. The colour order reported to the kit comes from a small probe renderer
 * made in the constructor.
 */
#include "engine/particles/pyro/PyroDeviceImpl.h"

#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/particles/pyro/PyroTextureImpl.h"
#include "engine/particles/pyro/PyroVertexBufferImpl.h"
#include "engine/runtime/Exception.h"

namespace zyn::impl {

namespace {
constexpr unsigned c_ProbeVertexCount = 4;
constexpr unsigned c_ProbeVertexSize = 12;

e_Blend ToEngineBlend(int value)
{
    // Values 1 to 10 are cast straight to e_Blend; any other value, such as 0 or 11, becomes Zero.
    return value >= 1 && value <= 10 ? static_cast<e_Blend>(value) : e_Blend::Zero;
}
} // namespace

PyroDeviceImpl::PyroDeviceImpl(Renderer & renderer) : m_pRenderer(&renderer), m_Params(e_Interpolation::Nearest)
{
    try {
        renderer.GetGraphicFactory().CreatePrimitiveRenderer(
            c_ProbeVertexCount, c_ProbeVertexSize, static_cast<unsigned>(e_VertexFormat::Position), m_pColorOrderProbe);
    } catch (const Exception &) {
        // If the probe cannot be made, it stays empty and IsRGBA reports 0.
        m_pColorOrderProbe.Reset();
    }
}

int PyroDeviceImpl::SetRenderState(int state, int value)
{
    if (state == PyroParticles::PyroGraphics::c_StateBlend) {
        // Any nonzero value turns on additive blending, and zero turns blending off.
        m_Params.blendOp = value != 0 ? e_BlendOp::Add : e_BlendOp::None;
    }
    return 0;
}

int PyroDeviceImpl::SetBlendFunc(int source, int destination)
{
    m_Params.srcBlend = ToEngineBlend(source);
    m_Params.destBlend = ToEngineBlend(destination);
    return 0;
}

int PyroDeviceImpl::CreateVertexBuffer(PyroParticles::PyroGraphics::IVertexBuffer2 ** out, unsigned vertexCount,
                                       unsigned vertexSize, unsigned formatFlags)
{
    *out = new PyroVertexBufferImpl(*m_pRenderer, vertexCount, vertexSize, formatFlags);
    return 0;
}

int PyroDeviceImpl::CreateTexture(PyroParticles::PyroGraphics::ITexture ** out,
                                  const PyroParticles::PyroGraphics::CBitmap & bitmap)
{
    *out = new PyroTextureImpl(*m_pRenderer, bitmap);
    return 0;
}

int PyroDeviceImpl::CreateBitmap(PyroParticles::PyroGraphics::CBitmap ** out, const void * pixels, int width,
                                 int height, int flags)
{
    *out = new PyroParticles::PyroGraphics::CBitmap(pixels, width, height, flags);
    return 0;
}

int PyroDeviceImpl::SetTexture(int, PyroParticles::PyroGraphics::ITexture * texture)
{
    // A null texture clears the texture slot.
    m_Params.texture1 = texture ? static_cast<PyroTextureImpl *>(texture)->GetTexture() : nullptr;
    return 0;
}

int PyroDeviceImpl::RenderQuads(PyroParticles::PyroGraphics::IVertexBuffer2 & buffer, unsigned firstQuad,
                                unsigned quadCount)
{
    PrimitiveRenderer * primitives = static_cast<PyroVertexBufferImpl &>(buffer).GetPrimitiveRenderer();
    if (primitives) {
        // Quads are turned into vertex ranges, four vertices per quad: firstQuad 2 with quadCount
        // 3 draws 12 vertices starting at vertex 8. Buffers without a primitive renderer are
        // skipped.
        primitives->RenderPrimitives(firstQuad * 4, quadCount * 4, m_Params);
    }
    return 0;
}

int PyroDeviceImpl::IsRGBA()
{
    // Reports 1 only when the probe exists and its colour order is RGBA.
    return m_pColorOrderProbe && m_pColorOrderProbe->GetColorOrder() == c_ColorOrderRGBA ? 1 : 0;
}

} // namespace zyn::impl
