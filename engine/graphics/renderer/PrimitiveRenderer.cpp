/*
 * Holds the draw protocol that every back end shares: vertices are colour-converted in place
 * before upload, and each draw first signals the batchers to flush, then calls the back end's
 * DrawQuads and counts the draw in the profiler. Also builds the common six-index pattern for
 * drawing quads as triangles.
 */
#include "engine/graphics/renderer/PrimitiveRenderer.h"

#include "engine/graphics/renderer/PrimitiveRendererEvents.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/VertexFormat.h"

#include <utility>

namespace zyn {

PrimitiveRenderer::PrimitiveRenderer(Renderer & renderer, unsigned vertexCount, unsigned vertexSize,
                                     unsigned vertexFormat)
    : m_Renderer(renderer), m_VertexCount(vertexCount), m_VertexSize(vertexSize), m_VertexFormat(vertexFormat)
{
}

void PrimitiveRenderer::PrepareVertices(void * vertices, unsigned count, const RenderingParams &, int sourceOrder)
{
    // Only a differing order converts, and a second pass would swap the bytes back, so each array
    // is prepared once per upload.
    if (sourceOrder != GetColorOrder()) {
        ConvertColorOrder(vertices, 0, count);
    }
}

void PrimitiveRenderer::RenderPrimitives(unsigned first, unsigned count, const RenderingParams & params)
{
    if (count == 0 || !HasVertexBuffer() || params.color.a == 0) {
        return;
    }
    // Signalled before the draw so that batchers holding pending vertices submit them first;
    // otherwise their earlier quads would reach the device after this one.
    PrimitiveRendererEvents::Instance().Signal(&PrimitiveRendererEventSink::OnBeforeRenderPrimitives, *this);
    DrawQuads(first, count, params);
    m_Renderer.GetProfiler().OnDrawIndexedPrimitives();
}

void PrimitiveRenderer::ConvertColorOrder(void * vertices, unsigned first, unsigned count) const
{
    if (!HasVertexComponent(m_VertexFormat, e_VertexFormat::Color)) {
        return;
    }
    // The size_t cast keeps first * m_VertexSize from being computed in unsigned for large
    // offsets.
    auto * bytes = static_cast<unsigned char *>(vertices) + static_cast<std::size_t>(first) * m_VertexSize;
    for (unsigned i = 0; i < count; ++i, bytes += m_VertexSize) {
        unsigned char * color = VertexStructOffset(bytes, m_VertexFormat, e_VertexFormat::Color);
        std::swap(color[0], color[2]);
    }
}

void PrimitiveRenderer::PrepareQuadsByTrianglesIndexBuffer(unsigned short * indices, unsigned quadCount)
{
    for (unsigned q = 0; q < quadCount; ++q) {
        const auto base = static_cast<unsigned short>(4 * q);
        unsigned short * out = indices + 6 * q;
        // Quad q uses vertices 4q to 4q+3 and fills indices 6q to 6q+5; for q = 1 that gives 7, 5,
        // 4, 7, 5, 6. Indices are 16-bit, so values stay distinct only up to 16384 quads.
        out[0] = static_cast<unsigned short>(base + 3);
        out[1] = static_cast<unsigned short>(base + 1);
        out[2] = base;
        out[3] = static_cast<unsigned short>(base + 3);
        out[4] = static_cast<unsigned short>(base + 1);
        out[5] = static_cast<unsigned short>(base + 2);
    }
}

} // namespace zyn
