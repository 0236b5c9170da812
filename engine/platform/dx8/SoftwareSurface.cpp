/*
 * Keeps a surface's raw bytes together with a decoded 0xAARRGGBB copy and, for each row, the span
 * of texels that are not fully transparent. Locking and reading the texels both first call the
 * registry's FinishPendingWork, so queued draws are in the bytes before anyone sees them. A lock
 * that may write, or MarkChanged, marks the decoded copy stale; the next GetTexels rebuilds it and
 * the row spans together. Standalone surfaces count themselves in the registry by pool, while
 * texture levels leave that to their texture.
 */
#include "engine/platform/dx8/SoftwareSurface.h"

#include "engine/platform/dx8/Texels.h"

#include <algorithm>
#include <iterator>

namespace zyn::impl::dx8 {

// The pitch counts whole blocks of a row: for a format with 4-texel blocks of 8 bytes, width 10
// gives (10 + 3) / 4 = 3 blocks, 24 bytes.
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
    // Cleared first, so a failed lock hands out no pointer.
    locked = LockedRect();
    m_pRegistry->FinishPendingWork();
    if (m_Locked || m_pRegistry->GetFailLocks()) {
        return c_InvalidCall;
    }
    const RectT<int> whole(0, 0, static_cast<int>(m_Width), static_cast<int>(m_Height));
    const RectT<int> r = rect ? *rect : whole;
    const int side = static_cast<int>(FormatBlockSide(m_Format));
    // Only the origin has to sit on a block boundary; right and bottom may end inside a block.
    if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || r.IsEmpty() ||
        r.left % side != 0 || r.top % side != 0) {
        return c_InvalidCall;
    }
    m_Locked = true;
    if ((flags & c_LockReadOnly) == 0) {
        // A read-only lock keeps the decoded copy, since the bytes are taken to stay as they are.
        m_TexelsValid = false;
    }
    if (flags & c_LockDiscard) {
        // Discarded contents are undefined: show it, so that nobody relies on them.
        std::fill(m_Bits.begin(), m_Bits.end(), std::uint8_t(0));
    }
    locked.pitch = m_Pitch;
    // Offset in blocks: with 4-texel blocks of 8 bytes, pitch 24, top 8 and left 12 give 2 * 24 +
    // 3 * 8 = 72 bytes.
    locked.bits = m_Bits.data() + static_cast<std::ptrdiff_t>(r.top / side) * m_Pitch +
                  static_cast<std::ptrdiff_t>(r.left / side) * FormatBlockBytes(m_Format);
    return c_Ok;
}

Result SoftwareSurface::UnlockRect()
{
    // Unlocking a surface that is not locked fails.
    if (!m_Locked) {
        return c_InvalidCall;
    }
    m_Locked = false;
    return c_Ok;
}

const std::uint32_t * SoftwareSurface::GetTexels() const
{
    // Called before the validity check, so any draw still queued is in the bytes that are decoded.
    m_pRegistry->FinishPendingWork();
    if (!m_TexelsValid) {
        m_Texels.resize(static_cast<std::size_t>(m_Width) * m_Height);
        DecodeTexels(m_Format, m_Bits.data(), m_Pitch, m_Width, m_Height, m_Texels.data());
        // The row spans are rebuilt with every decode, so they always match the texels.
        FindCoveredRows();
        m_TexelsValid = true;
    }
    return m_Texels.data();
}

const SoftwareSurface::CoveredColumns * SoftwareSurface::GetCoveredRows() const
{
    // Called only so that the texels and row spans are brought up to date.
    GetTexels();
    return m_CoveredRows.data();
}

void SoftwareSurface::FindCoveredRows() const
{
    // Every row starts empty (first = width > last = -1) and stays so if no texel in it has alpha.
    m_CoveredRows.assign(m_Height, CoveredColumns{static_cast<int>(m_Width), -1});
    const auto covered = [](std::uint32_t texel) { return (texel >> 24) != 0; };
    for (unsigned y = 0; y < m_Height; ++y) {
        const std::uint32_t * row = m_Texels.data() + static_cast<std::size_t>(y) * m_Width;
        const std::uint32_t * first = std::find_if(row, row + m_Width, covered);
        if (first == row + m_Width) {
            continue;
        }
        // The backward search stops at first, which is covered, so it always finds one: with width
        // 8 and alpha only at columns 2 and 5, first is 2 and last is 5.
        const auto last = std::find_if(std::make_reverse_iterator(row + m_Width), std::make_reverse_iterator(first), covered);
        m_CoveredRows[y].first = static_cast<int>(first - row);
        m_CoveredRows[y].last = static_cast<int>(last.base() - 1 - row);
    }
}

} // namespace zyn::impl::dx8
