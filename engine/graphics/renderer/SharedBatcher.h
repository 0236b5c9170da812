#pragma once

#include "engine/graphics/renderer/PrimitiveBatcher.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class Renderer;

// The renderer-wide batcher of one vertex format, kept in the renderer's named data under
// "<format>batcher" while any holder exists. Drawing objects keep one for the lifetime of
// their drawing.
class SharedBatcher {
public:
    SharedBatcher(Renderer & renderer, unsigned vertexFormat);
    SharedBatcher(const SharedBatcher &) = delete;
    SharedBatcher & operator=(const SharedBatcher &) = delete;

    PrimitiveBatcher & GetBatcher() const { return *m_pBatcher; }
    PrimitiveBatcher * operator->() const { return m_pBatcher.Get(); }

    static std::string GetKey(unsigned vertexFormat);

private:
    Renderer * m_pRenderer;
    unsigned m_VertexFormat;
    RefCounterPtr<PrimitiveBatcher> m_pBatcher;
};

} // namespace zyn
