#pragma once

#include "engine/platform/dx8/DeviceTypes.h"
#include "engine/platform/dx8/ResourceRegistry.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <vector>

namespace zyn::impl::dx8 {

// A rectangle of texels in memory: a texture level, the back buffer or a render target.
// Locks hand out the memory itself, so what is written is what the device draws with.
class SoftwareSurface : public RefCounter {
public:
    // The columns first .. last of a row hold every texel of it whose alpha is not 0; first >
    // last where it has none.
    struct CoveredColumns {
        int first = 0;
        int last = -1;
    };

    SoftwareSurface(ResourceRegistry & registry, e_Format format, unsigned width, unsigned height, unsigned usage,
                    e_Pool pool, e_ResourceType owner);
    ~SoftwareSurface() override;
    SoftwareSurface(const SoftwareSurface &) = delete;
    SoftwareSurface & operator=(const SoftwareSurface &) = delete;

    Result GetDesc(SurfaceDesc & desc) const;
    // Null rect: the whole surface. DXT rectangles must lie on block boundaries.
    Result LockRect(LockedRect & locked, const RectT<int> * rect, unsigned flags);
    Result UnlockRect();

    e_Format GetFormat() const { return m_Format; }
    unsigned GetWidth() const { return m_Width; }
    unsigned GetHeight() const { return m_Height; }
    int GetPitch() const { return m_Pitch; }
    std::uint8_t * GetBits() { return m_Bits.data(); }
    const std::uint8_t * GetBits() const { return m_Bits.data(); }
    bool IsLocked() const { return m_Locked; }

    // Every texel as 0xAARRGGBB, decoded once after each change. Reading it, like locking,
    // first lets the device finish the draws it has queued.
    const std::uint32_t * GetTexels() const;
    // A row of CoveredColumns for every row of GetTexels, kept with them.
    const CoveredColumns * GetCoveredRows() const;
    // Drawing or copying wrote to the memory.
    void MarkChanged() { m_TexelsValid = false; }

private:
    void FindCoveredRows() const;

    RefCounterPtr<ResourceRegistry> m_pRegistry;
    e_Format m_Format;
    unsigned m_Width;
    unsigned m_Height;
    unsigned m_Usage;
    e_Pool m_Pool;
    e_ResourceType m_Owner;
    int m_Pitch;
    std::vector<std::uint8_t> m_Bits;
    bool m_Locked = false;
    mutable std::vector<std::uint32_t> m_Texels;
    mutable std::vector<CoveredColumns> m_CoveredRows;
    mutable bool m_TexelsValid = false;
};

} // namespace zyn::impl::dx8
