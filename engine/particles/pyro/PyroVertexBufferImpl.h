#pragma once

#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/platform/pyro/PyroGraphics.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {
class Renderer;
}

namespace zyn::impl {

// A kit vertex buffer: kit vertices are written straight into an engine primitive
// renderer's vertex memory, dropping the fourth position value where the kit has one.
class PyroVertexBufferImpl : public PyroParticles::PyroGraphics::IVertexBuffer2 {
public:
    PyroVertexBufferImpl(Renderer & renderer, unsigned vertexCount, unsigned kitVertexSize, unsigned kitFlags);

    int Write(const void * source, unsigned byteOffset, unsigned length, bool discard) override;

    PrimitiveRenderer * GetPrimitiveRenderer() const { return m_pRenderer.Get(); }

    // The engine vertex format and size of kit format flags.
    static unsigned ToEngineFormat(unsigned kitFlags);

private:
    bool HasEngineVertexSize() const;

    RefCounterPtr<PrimitiveRenderer> m_pRenderer;
    unsigned m_KitFlags;
    unsigned m_KitVertexSize;
};

} // namespace zyn::impl
