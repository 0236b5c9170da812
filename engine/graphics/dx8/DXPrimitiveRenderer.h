#pragma once

#include "engine/graphics/dx8/DXRendererEventSink.h"
#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/platform/dx8/SoftwareBuffer.h"

namespace zyn::impl {

class DXRenderer;

// Draws the batchers' quads: a dynamic vertex buffer in the default pool, a shared quad
// index buffer, the texture-stage program for the params, blending and the model view as
// the view transform.
class DXPrimitiveRenderer : public PrimitiveRenderer, public DXRendererEventSink {
public:
    // Throws "Vertex Buffer creation failed." when the device refuses the buffer.
    DXPrimitiveRenderer(DXRenderer & renderer, unsigned vertexCount, unsigned vertexSize, unsigned vertexFormat);
    ~DXPrimitiveRenderer() override;

    int GetColorOrder() const override { return 1; }
    void PrepareVertices(void * vertices, unsigned count, const RenderingParams & params, int sourceOrder) override;
    void * LockVertices(unsigned first, unsigned count, bool append) override;
    void UnlockVertices() override;

    // False on the one adapter whose second texture stage cannot cross-fade.
    bool IsNotXpress() const { return m_NotXpress; }
    unsigned GetFvf() const { return m_Fvf; }

protected:
    bool HasVertexBuffer() const override { return !m_pVertexBuffer.IsNull(); }
    void DrawQuads(unsigned first, unsigned count, const RenderingParams & params) override;

private:
    void OnDeviceLost(DXRenderer & renderer) override;
    void OnDeviceReset(DXRenderer & renderer) override;
    void CreateVertexBuffer();
    bool EnsureIndexBuffer();
    void SetTextureStages(const RenderingParams & params);
    void SetBlending(const RenderingParams & params);
    void SetViewTransform(const RenderingParams & params);

    RefCounterPtr<DXRenderer> m_pRenderer;
    bool m_NotXpress = true;
    unsigned m_Fvf = 0;
    RefCounterPtr<dx8::SoftwareBuffer> m_pVertexBuffer;
    RefCounterPtr<dx8::SoftwareBuffer> m_pIndexBuffer;
};

} // namespace zyn::impl
