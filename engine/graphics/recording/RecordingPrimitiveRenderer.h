#pragma once

#include "engine/graphics/renderer/PrimitiveRenderer.h"

#include <vector>

namespace zyn::impl {

class RecordingRenderer;

// A primitive renderer over a vertex buffer in memory. Every draw is appended to its
// renderer's draw log with the params and a copy of the vertices drawn. A lock outside the
// buffer fails (answers null) and is counted.
class RecordingPrimitiveRenderer : public PrimitiveRenderer {
public:
    RecordingPrimitiveRenderer(RecordingRenderer & renderer, unsigned vertexCount, unsigned vertexSize,
                               unsigned vertexFormat);

    int GetColorOrder() const override { return m_ColorOrder; }
    void * LockVertices(unsigned first, unsigned count, bool append) override;
    void UnlockVertices() override { m_Locked = false; }

    // Lets tests take the Direct3D order, or make every lock fail.
    void SetColorOrder(int order) { m_ColorOrder = order; }
    void SetFailLocks(bool fail) { m_FailLocks = fail; }
    int GetRejectedLockCount() const { return m_RejectedLocks; }
    // Whether the last lock allowed the earlier content to be discarded.
    bool WasLastLockDiscarding() const { return m_LastLockDiscarding; }

protected:
    bool HasVertexBuffer() const override { return true; }
    void DrawQuads(unsigned first, unsigned count, const RenderingParams & params) override;

private:
    RecordingRenderer & m_Recorder;
    std::vector<unsigned char> m_Buffer;
    int m_ColorOrder = 0;
    bool m_FailLocks = false;
    bool m_Locked = false;
    bool m_LastLockDiscarding = false;
    int m_RejectedLocks = 0;
};

} // namespace zyn::impl
