#pragma once

#include "engine/graphics/renderer/RenderingParams.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

class Renderer;

// Owns one device vertex buffer and draws runs of quads from it. Back ends supply the buffer
// and the draw; this base keeps the protocol every draw follows.
class PrimitiveRenderer : public virtual RefCounter {
public:
    PrimitiveRenderer(Renderer & renderer, unsigned vertexCount, unsigned vertexSize, unsigned vertexFormat);

    Renderer & GetRenderer() const { return m_Renderer; }
    unsigned GetVertexCount() const { return m_VertexCount; }
    unsigned GetVertexSize() const { return m_VertexSize; }
    unsigned GetVertexFormat() const { return m_VertexFormat; }

    // The colour order the device wants.
    virtual int GetColorOrder() const = 0;
    // Converts count vertices in place for the device: swaps red and blue when the format has
    // a colour and sourceOrder differs from the device's.
    virtual void PrepareVertices(void * vertices, unsigned count, const RenderingParams & params, int sourceOrder);
    // Vertices [first, first + count) of the device buffer, or null; append promises not to
    // touch vertices already written this frame.
    virtual void * LockVertices(unsigned first, unsigned count, bool append) = 0;
    virtual void UnlockVertices() = 0;
    // Draws count vertices from first as count / 4 quads. Nothing for no vertices, no buffer
    // or a transparent colour; other batchers are flushed first and the draw is counted.
    virtual void RenderPrimitives(unsigned first, unsigned count, const RenderingParams & params);

    // Swaps the first and third colour byte of count vertices from first.
    void ConvertColorOrder(void * vertices, unsigned first, unsigned count) const;
    // Six indices per quad: two triangles sharing the diagonal from vertex 1 to vertex 3.
    static void PrepareQuadsByTrianglesIndexBuffer(unsigned short * indices, unsigned quadCount);

protected:
    virtual bool HasVertexBuffer() const = 0;
    // The device draw itself.
    virtual void DrawQuads(unsigned first, unsigned count, const RenderingParams & params) = 0;

private:
    Renderer & m_Renderer;
    unsigned m_VertexCount;
    unsigned m_VertexSize;
    unsigned m_VertexFormat;
};

} // namespace zyn
