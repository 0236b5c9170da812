#include "engine/platform/dx8/SoftwareSurface.h"

#include "engine/platform/dx8/Texels.h"

#include <algorithm>

namespace zyn::impl::dx8 {

SoftwareSurface::SoftwareSurface(ResourceRegistry & registry, e_Format format, unsigned width, unsigned height,
                                 unsigned usage, e_Pool pool, e_ResourceType owner)
    : m_pRegistry(&registry), m_Format(format), m_Width(width), m_Height(height), m_Usage(usage), m_Pool(pool),
      m_Owner(owner),
      m_Pitch(static_cast<int>(((width + FormatBlockSide(format) - 1) / FormatBlockSide(format)) *
                               FormatBlockBytes(format))),
      m_Bits(SurfaceBytes(format, width, height), 0)
{
    // A texture's levels are counted with the texture.
    if (m_Owner == e_ResourceType::Surface) {
        m_pRegistry->OnCreate(m_Pool);
    }
}

SoftwareSurface::~SoftwareSurface()
{
    if (m_Owner == e_ResourceType::Surface) {
        m_pRegistry->OnDestroy(m_Pool);
    }
}

Result SoftwareSurface::GetDesc(SurfaceDesc & desc) const
{
    desc.format = m_Format;
    desc.type = m_Owner;
    desc.usage = m_Usage;
    desc.pool = m_Pool;
    desc.size = static_cast<unsigned>(m_Bits.size());
    desc.width = m_Width;
    desc.height = m_Height;
    return c_Ok;
}

Result SoftwareSurface::LockRect(LockedRect & locked, const RectT<int> * rect, unsigned flags)
{
    locked = LockedRect();
    m_pRegistry->FinishPendingWork();
    if (m_Locked || m_pRegistry->GetFailLocks()) {
        return c_InvalidCall;
    }
    const RectT<int> whole(0, 0, static_cast<int>(m_Width), static_cast<int>(m_Height));
    const RectT<int> r = rect ? *rect : whole;
    const int side = static_cast<int>(FormatBlockSide(m_Format));
    if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || r.IsEmpty() ||
        r.left % side != 0 || r.top % side != 0) {
        return c_InvalidCall;
    }
    m_Locked = true;
    if ((flags & c_LockReadOnly) == 0) {
        m_TexelsValid = false;
    }
    if (flags & c_LockDiscard) {
        // Discarded contents are undefined: show it, so that nobody relies on them.
        std::fill(m_Bits.begin(), m_Bits.end(), std::uint8_t(0));
    }
    locked.pitch = m_Pitch;
    locked.bits = m_Bits.data() + static_cast<std::ptrdiff_t>(r.top / side) * m_Pitch +
                  static_cast<std::ptrdiff_t>(r.left / side) * FormatBlockBytes(m_Format);
    return c_Ok;
}

Result SoftwareSurface::UnlockRect()
{
    if (!m_Locked) {
        return c_InvalidCall;
    }
    m_Locked = false;
    return c_Ok;
}

const std::uint32_t * SoftwareSurface::GetTexels() const
{
    m_pRegistry->FinishPendingWork();
    if (!m_TexelsValid) {
        m_Texels.resize(static_cast<std::size_t>(m_Width) * m_Height);
        DecodeTexels(m_Format, m_Bits.data(), m_Pitch, m_Width, m_Height, m_Texels.data());
        m_TexelsValid = true;
    }
    return m_Texels.data();
}

} // namespace zyn::impl::dx8
