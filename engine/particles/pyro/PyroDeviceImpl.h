#pragma once

#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/graphics/renderer/RenderingParams.h"
#include "engine/platform/pyro/PyroGraphics.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {
class Renderer;
}

namespace zyn::impl {

// The particle kit's graphics device over the engine renderer: kit textures and vertex
// buffers are engine textures and primitive renderers, and a kit draw is one
// RenderPrimitives of a buffer's quads with the blending and texture the kit set last.
class PyroDeviceImpl : public PyroParticles::PyroGraphics::IDevice {
public:
    explicit PyroDeviceImpl(Renderer & renderer);

    int SetRenderState(int state, int value) override;
    int SetBlendFunc(int source, int destination) override;
    int SetTextureStageState(int, int, int) override { return 1; }
    int CreateVertexBuffer(PyroParticles::PyroGraphics::IVertexBuffer2 ** out, unsigned vertexCount,
                           unsigned vertexSize, unsigned formatFlags) override;
    int CreateIndexBuffer(void **, unsigned) override { return 1; }
    int CreateTexture(PyroParticles::PyroGraphics::ITexture ** out,
                      const PyroParticles::PyroGraphics::CBitmap & bitmap) override;
    int CreateBitmap(PyroParticles::PyroGraphics::CBitmap ** out, const void * pixels, int width, int height,
                     int flags) override;
    void SetWorldMatrix(const float *) override {}
    int SetTexture(int stage, PyroParticles::PyroGraphics::ITexture * texture) override;
    int DrawIndexedQuads(void *, unsigned, unsigned) override { return 1; }
    int RenderQuads(PyroParticles::PyroGraphics::IVertexBuffer2 & buffer, unsigned firstQuad,
                    unsigned quadCount) override;
    int IsRGBA() override;

    const RenderingParams & GetRenderingParams() const { return m_Params; }

private:
    RefCounterPtr<Renderer> m_pRenderer;
    RefCounterPtr<PrimitiveRenderer> m_pColorOrderProbe;
    RenderingParams m_Params;
};

} // namespace zyn::impl
