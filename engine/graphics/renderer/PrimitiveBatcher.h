#pragma once

#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/graphics/renderer/PrimitiveRendererEvents.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/RenderingParams.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

// Appends consecutive quads that share their rendering params into one draw call of a
// device buffer of c_Capacity vertices, and flushes at every change of state, so the
// caller's draw order holds.
class PrimitiveBatcher : public virtual RefCounter, private RendererEventSink, private PrimitiveRendererEventSink {
public:
    static constexpr unsigned c_Capacity = 4096;

    PrimitiveBatcher(Renderer & renderer, unsigned vertexSize, unsigned vertexFormat);
    PrimitiveBatcher(const PrimitiveBatcher &) = delete;
    PrimitiveBatcher & operator=(const PrimitiveBatcher &) = delete;
    ~PrimitiveBatcher() override;

    // Draws vertices [first, first + count) of the caller's array (count a multiple of 4)
    // in order with every other draw. The array is changed in place (scaling and device
    // preparation), so callers rebuild it before each use.
    void RenderQuads(void * vertices, unsigned first, unsigned count, const RenderingParams & params);

    PrimitiveRenderer & GetPrimitiveRenderer() const { return *m_pRenderer; }

    // The renderer's named-data key under which this batcher is shared; the key's value is
    // cleared when the batcher dies.
    void SetSharedKey(const std::string & key) { m_SharedKey = key; }

private:
    void RenderChunk(void * vertices, unsigned first, unsigned count, const RenderingParams & params);
    bool CanBatch(const RenderingParams & params);
    void Batch(void * vertices, unsigned first, unsigned count, const RenderingParams & params);
    void RenderNoBatch(void * vertices, unsigned first, unsigned count, const RenderingParams & params);
    void RenderBatched(bool resetParams);
    void AdjustScaling(unsigned char * vertices, unsigned count, const ModelView & modelView) const;
    // Copies count vertices into the device buffer at used; false when the lock failed.
    bool Upload(const unsigned char * vertices, unsigned count);
    unsigned char * VertexAt(void * vertices, unsigned index) const;

    void OnEnd2DScene(Renderer &) override;
    void OnBeforeProjectionChange(Renderer &, unsigned) override { RenderBatched(true); }
    void OnBeforeRenderModifiersChange(Renderer &) override { RenderBatched(true); }
    void OnBeforeRenderPrimitives(PrimitiveRenderer & other) override;

    Renderer & m_Renderer;
    unsigned m_VertexSize;
    RefCounterPtr<PrimitiveRenderer> m_pRenderer;
    PrimitiveRendererEvents * m_pEvents;
    RenderingParams m_BatchParams;
    bool m_BatchParamsInvalid = true;
    unsigned m_Used = 0;
    unsigned m_Pending = 0;
    std::string m_SharedKey;
};

} // namespace zyn
