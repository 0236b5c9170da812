/*
 * Lets the kit fill an engine primitive renderer. The kit's format flags are mapped to an engine
 * vertex format to create the renderer. Each Write turns byte ranges into vertex ranges and copies
 * kit vertices into locked engine memory, either whole or without the fourth position value. Write
 * answers 0 on success, and 1 when there is no renderer, the sizes disagree or the lock fails.
 */
#include "engine/particles/pyro/PyroVertexBufferImpl.h"

#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/runtime/Exception.h"

#include <cstring>

namespace zyn::impl {

namespace {
namespace kit = PyroParticles::PyroGraphics;

struct FlagPair {
    unsigned kit;
    e_VertexFormat engine;
};
// c_VertexPosition4 has no entry here; Write reshapes its vertices instead.
constexpr FlagPair c_Flags[] = {
    {kit::c_VertexPosition, e_VertexFormat::Position}, {kit::c_VertexColor, e_VertexFormat::Color},
    {kit::c_VertexNormal, e_VertexFormat::Normal},     {kit::c_VertexTex1, e_VertexFormat::Tex1},
    {kit::c_VertexTex2, e_VertexFormat::Tex2},
};
constexpr unsigned c_PositionBytes = 12;
constexpr unsigned c_Position4Bytes = 16;
} // namespace

unsigned PyroVertexBufferImpl::ToEngineFormat(unsigned kitFlags)
{
    unsigned format = 0;
    for (const FlagPair & pair : c_Flags) {
        if (kitFlags & pair.kit) {
            format |= static_cast<unsigned>(pair.engine);
        }
    }
    return format;
}

PyroVertexBufferImpl::PyroVertexBufferImpl(Renderer & renderer, unsigned vertexCount, unsigned kitVertexSize,
                                           unsigned kitFlags)
    : m_KitFlags(kitFlags), m_KitVertexSize(kitVertexSize)
{
    const unsigned format = ToEngineFormat(kitFlags);
    try {
        renderer.GetGraphicFactory().CreatePrimitiveRenderer(vertexCount, VertexStructSize(format), format, m_pRenderer);
    } catch (const Exception &) {
        m_pRenderer.Reset();
    }
}

int PyroVertexBufferImpl::Write(const void * source, unsigned byteOffset, unsigned length, bool discard)
{
    if (!m_pRenderer || !HasEngineVertexSize()) {
        return 1;
    }
    const unsigned count = length / m_KitVertexSize;
    // Offsets and lengths arrive in kit bytes. With 24-byte vertices, offset 48 and length 72 give
    // vertices 2 to 4, and a partial vertex at the end is not written.
    auto * target = static_cast<unsigned char *>(m_pRenderer->LockVertices(byteOffset / m_KitVertexSize, count, !discard));
    if (!target) {
        return 1;
    }
    const auto * from = static_cast<const unsigned char *>(source);
    const unsigned stride = m_pRenderer->GetVertexSize();
    if (!(m_KitFlags & kit::c_VertexPosition4)) {
        std::memcpy(target, from, static_cast<std::size_t>(count) * m_KitVertexSize);
    } else {
        // A 28-byte kit vertex becomes 24 engine bytes: x, y and z are copied, the fourth value is
        // skipped, and the remaining 12 bytes follow.
        const unsigned rest = m_KitVertexSize - c_Position4Bytes;
        for (unsigned i = 0; i < count; ++i, from += m_KitVertexSize, target += stride) {
            std::memcpy(target, from, c_PositionBytes);
            std::memcpy(target + c_PositionBytes, from + c_Position4Bytes, rest);
        }
    }
    m_pRenderer->UnlockVertices();
    return 0;
}

bool PyroVertexBufferImpl::HasEngineVertexSize() const
{
    // A kit size that does not match its own flags would write past the engine's vertices.
    const unsigned stride = m_pRenderer->GetVertexSize();
    if (m_KitFlags & kit::c_VertexPosition4) {
        // Checking the size first keeps the subtraction from wrapping. Both branches also keep
        // m_KitVertexSize nonzero before Write divides by it.
        return m_KitVertexSize >= c_Position4Bytes && m_KitVertexSize - c_Position4Bytes + c_PositionBytes == stride;
    }
    return m_KitVertexSize == stride && stride != 0;
}

} // namespace zyn::impl
