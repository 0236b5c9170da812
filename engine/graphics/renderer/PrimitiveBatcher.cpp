/*
 * Collects quads drawn with compatible params into one device primitive renderer's buffer and
 * draws them in a single call. When params differ or a second texture is used, it draws directly
 * instead. m_Used is the write position in the device buffer, and m_Pending counts the batched
 * vertices not yet drawn, which end at m_Used. Pending vertices are drawn when params change, the
 * buffer fills, the 2D scene ends, or another primitive renderer is about to draw, so that
 * on-screen order is kept.
 */
#include "engine/graphics/renderer/PrimitiveBatcher.h"

#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/VertexFormat.h"

#include <algorithm>
#include <cstring>

namespace zyn {

PrimitiveBatcher::PrimitiveBatcher(Renderer & renderer, unsigned vertexSize, unsigned vertexFormat)
    : m_Renderer(renderer),
      m_VertexSize(vertexSize),
      m_pEvents(&PrimitiveRendererEvents::Instance()),
      m_BatchParams(e_Interpolation::Linear)
{
    // One device buffer of c_Capacity vertices, created once and reused for the batcher's
    // lifetime.
    renderer.GetGraphicFactory().CreatePrimitiveRenderer(c_Capacity, vertexSize, vertexFormat, m_pRenderer);
    m_Renderer.AddSink(*this);
    // Listens to the renderer for scene end and to the shared events, so another renderer's draw
    // flushes this batch first.
    m_pEvents->AddSink(*this);
}

PrimitiveBatcher::~PrimitiveBatcher()
{
    m_Renderer.RemoveSink(*this);
    m_pEvents->RemoveSink(*this);
    // Clears the shared slot only if it still points at this batcher, so a newer batcher stored
    // under the same key is left alone.
    if (!m_SharedKey.empty() && m_Renderer.GetData(m_SharedKey) == this) {
        m_Renderer.SetData(m_SharedKey, nullptr);
    }
}

unsigned char * PrimitiveBatcher::VertexAt(void * vertices, unsigned index) const
{
    return static_cast<unsigned char *>(vertices) + static_cast<std::size_t>(index) * m_VertexSize;
}

void PrimitiveBatcher::RenderQuads(void * vertices, unsigned first, unsigned count, const RenderingParams & params)
{
    // A fully transparent tint draws nothing, so the draw is dropped before it touches the batch.
    if (params.color.a == 0) {
        return;
    }
    // Every draw, batched or not, goes to the device in pieces that fit its buffer.
    constexpr unsigned c_MaxChunk = (c_Capacity / 4) * 4;
    while (count != 0) {
        // Chunks are whole quads except the last: if c_Capacity were 1002, c_MaxChunk would be
        // 1000, and 2500 vertices would go as 1000, 1000, 500.
        const unsigned chunk = std::min(count, c_MaxChunk);
        RenderChunk(vertices, first, chunk, params);
        first += chunk;
        count -= chunk;
    }
}

void PrimitiveBatcher::RenderChunk(void * vertices, unsigned first, unsigned count, const RenderingParams & params)
{
    // A second texture is never batched: the pending batch is drawn first to keep order, then this
    // draw goes straight to the device.
    if (params.texture2) {
        RenderBatched(true);
        RenderNoBatch(vertices, first, count, params);
        return;
    }
    if (CanBatch(params)) {
        Batch(vertices, first, count, params);
        return;
    }
    // The params differ from the batch, so the pending vertices are drawn and reset, and the next
    // CanBatch adopts these params as a new batch.
    RenderBatched(true);
    if (CanBatch(params)) {
        Batch(vertices, first, count, params);
    } else {
        // Only a rotated draw reaches here, because a reset batch accepts any unrotated params.
        RenderNoBatch(vertices, first, count, params);
    }
}

bool PrimitiveBatcher::CanBatch(const RenderingParams & params)
{
    // AdjustScaling applies only scaling to the vertices, so a rotated draw is never batched.
    if (params.modelView.GetRotationAngle() != 0.0f) {
        return false;
    }
    if (m_BatchParamsInvalid) {
        m_BatchParamsInvalid = false;
        m_BatchParams = params;
        // Each draw's scaling is already applied to its vertices before upload, so the batch
        // params keep unit scaling.
        m_BatchParams.modelView.SetScaling(PointT<float>(1.0f, 1.0f));
        return true;
    }
    return params.IsBatchCompatible(m_BatchParams);
}

void PrimitiveBatcher::Batch(void * vertices, unsigned first, unsigned count, const RenderingParams & params)
{
    // Announces this draw to the other listeners, which flush their own pending batches first.
    m_pEvents->Signal(&PrimitiveRendererEventSink::OnBeforeRenderPrimitives, *m_pRenderer);
    if (m_Used + count > c_Capacity) {
        // Flushes without resetting params, so the following vertices start at offset 0 with the
        // same batch params.
        RenderBatched(false);
        m_Used = 0;
    }
    unsigned char * start = VertexAt(vertices, first);
    // Scaling and PrepareVertices both write into the caller's vertex array before it is copied.
    AdjustScaling(start, count, params.modelView);
    m_pRenderer->PrepareVertices(start, count, params, c_ColorOrderRGBA);
    if (Upload(start, count)) {
        // A failed lock drops these vertices but leaves the pending batch as it was.
        m_Pending += count;
    }
}

void PrimitiveBatcher::RenderNoBatch(void * vertices, unsigned first, unsigned count, const RenderingParams & params)
{
    // Pending is already 0 on this path, so wrapping to 0 loses nothing and makes the next lock a
    // discarding one.
    if (m_Used + count > c_Capacity) {
        m_Used = 0;
    }
    unsigned char * start = VertexAt(vertices, first);
    m_pRenderer->PrepareVertices(start, count, params, c_ColorOrderRGBA);
    if (Upload(start, count)) {
        // Upload has advanced m_Used by count, so the vertices just written start at m_Used -
        // count.
        m_pRenderer->RenderPrimitives(m_Used - count, count, params);
    }
}

bool PrimitiveBatcher::Upload(const unsigned char * vertices, unsigned count)
{
    // Appends at m_Used, and a lock at offset 0 lets the device discard earlier content. On a
    // failed lock, m_Used is left unchanged.
    void * target = m_pRenderer->LockVertices(m_Used, count, m_Used != 0);
    if (!target) {
        return false;
    }
    std::memcpy(target, vertices, static_cast<std::size_t>(count) * m_VertexSize);
    m_pRenderer->UnlockVertices();
    m_Used += count;
    return true;
}

void PrimitiveBatcher::RenderBatched(bool resetParams)
{
    if (m_Pending == 0) {
        return;
    }
    const unsigned pending = m_Pending;
    m_Pending = 0;
    // The pending vertices are the last ones written, so they end at m_Used.
    m_pRenderer->RenderPrimitives(m_Used - pending, pending, m_BatchParams);
    if (resetParams) {
        // Releasing the textures lets a texture that only the batch still held die at once.
        m_BatchParams = RenderingParams(e_Interpolation::Linear);
        m_BatchParamsInvalid = true;
    }
}

void PrimitiveBatcher::AdjustScaling(unsigned char * vertices, unsigned count, const ModelView & modelView) const
{
    // Only the first two floats of each vertex are moved, so the position must come first as two
    // floats. For example, with origin (10,10) and scaling 2, a vertex at (15,10) moves to
    // (20,10).
    if (!modelView.IsWithScaling() || !HasVertexComponent(m_pRenderer->GetVertexFormat(), e_VertexFormat::Position)) {
        return;
    }
    const PointT<float> & scaling = modelView.GetScaling();
    const PointT<float> & origin = modelView.GetScalingPosition();
    for (unsigned i = 0; i < count; ++i, vertices += m_VertexSize) {
        float position[2];
        // memcpy is used because a vertex start inside the byte array need not be float-aligned.
        std::memcpy(position, vertices, sizeof(position));
        position[0] = (position[0] - origin.x) * scaling.x + origin.x;
        position[1] = (position[1] - origin.y) * scaling.y + origin.y;
        std::memcpy(vertices, position, sizeof(position));
    }
}

void PrimitiveBatcher::OnEnd2DScene(Renderer &)
{
    RenderBatched(true);
    // Each scene starts writing at offset 0, so its first lock discards.
    m_Used = 0;
}

void PrimitiveBatcher::OnBeforeRenderPrimitives(PrimitiveRenderer & other)
{
    // Only another renderer's draw forces a flush; this batcher's own signal from Batch is
    // ignored.
    if (&other != m_pRenderer.Get() && m_Pending != 0) {
        RenderBatched(true);
    }
}

} // namespace zyn
