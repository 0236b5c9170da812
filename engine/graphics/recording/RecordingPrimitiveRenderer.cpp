/*
 * Implements the in-memory primitive renderer. Locks hand out a pointer into a byte buffer sized
 * for every vertex. Each quad draw copies the drawn range out of that buffer into a DrawRecord for
 * the owning RecordingRenderer's log.
 */
#include "engine/graphics/recording/RecordingPrimitiveRenderer.h"

#include "engine/graphics/recording/RecordingRenderer.h"

namespace zyn::impl {

RecordingPrimitiveRenderer::RecordingPrimitiveRenderer(RecordingRenderer & renderer, unsigned vertexCount,
                                                       unsigned vertexSize, unsigned vertexFormat)
    : PrimitiveRenderer(renderer, vertexCount, vertexSize, vertexFormat),
      m_Recorder(renderer),
      m_Buffer(static_cast<std::size_t>(vertexCount) * vertexSize)
{
}

void * RecordingPrimitiveRenderer::LockVertices(unsigned first, unsigned count, bool append)
{
    // Rejects a second lock before unlock and any range past the end. The subtraction avoids
    // overflow: with 100 vertices, first 90 and count 20 fail because 90 > 80.
    if (m_FailLocks || m_Locked || count > GetVertexCount() || first > GetVertexCount() - count) {
        ++m_RejectedLocks;
        return nullptr;
    }
    m_Locked = true;
    // Tests read this flag to see whether the caller allowed the earlier content to be dropped.
    m_LastLockDiscarding = !append;
    return m_Buffer.data() + static_cast<std::size_t>(first) * GetVertexSize();
}

void RecordingPrimitiveRenderer::DrawQuads(unsigned first, unsigned count, const RenderingParams & params)
{
    DrawRecord record;
    record.primitiveRenderer = this;
    record.vertexFormat = GetVertexFormat();
    record.first = first;
    record.count = count;
    record.params = params;
    // The textures are kept only as raw pointers and removed from the stored params, so the log
    // holds no reference to them.
    record.texture1 = params.texture1.Get();
    record.texture2 = params.texture2.Get();
    record.params.texture1.Reset();
    record.params.texture2.Reset();
    record.globalAlpha = m_Recorder.GetGlobalAlpha();
    const auto * begin = m_Buffer.data() + static_cast<std::size_t>(first) * GetVertexSize();
    // The vertices are copied as they are now, so a later lock that overwrites the buffer leaves
    // this record unchanged.
    record.vertices.assign(begin, begin + static_cast<std::size_t>(count) * GetVertexSize());
    m_Recorder.Record(std::move(record));
}

} // namespace zyn::impl
