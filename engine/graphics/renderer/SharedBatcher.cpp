#include "engine/graphics/renderer/SharedBatcher.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/runtime/StringUtils.h"

namespace zyn {

std::string SharedBatcher::GetKey(unsigned vertexFormat)
{
    return ToString(vertexFormat) + "batcher";
}

SharedBatcher::SharedBatcher(Renderer & renderer, unsigned vertexFormat)
    : m_pRenderer(&renderer), m_VertexFormat(vertexFormat)
{
    const std::string key = GetKey(vertexFormat);
    auto * existing = static_cast<PrimitiveBatcher *>(renderer.GetData(key));
    if (existing) {
        m_pBatcher = existing;
        return;
    }
    // The named data holds no reference: the batcher clears its key when the last holder goes.
    m_pBatcher = new PrimitiveBatcher(renderer, VertexStructSize(vertexFormat), vertexFormat);
    m_pBatcher->SetSharedKey(key);
    renderer.SetData(key, m_pBatcher.Get());
}

} // namespace zyn
