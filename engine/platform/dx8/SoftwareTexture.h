#pragma once

#include "engine/platform/dx8/SoftwareSurface.h"

#include <vector>

namespace zyn::impl::dx8 {

// A texture: a chain of levels, each a surface of half the size of the one before.
class SoftwareTexture : public RefCounter {
public:
    SoftwareTexture(ResourceRegistry & registry, unsigned width, unsigned height, unsigned levels, unsigned usage,
                    e_Format format, e_Pool pool);
    ~SoftwareTexture() override;
    SoftwareTexture(const SoftwareTexture &) = delete;
    SoftwareTexture & operator=(const SoftwareTexture &) = delete;

    unsigned GetLevelCount() const { return static_cast<unsigned>(m_Levels.size()); }
    Result GetLevelDesc(unsigned level, SurfaceDesc & desc) const;
    Result GetSurfaceLevel(unsigned level, RefCounterPtr<SoftwareSurface> & out) const;
    Result LockRect(unsigned level, LockedRect & locked, const RectT<int> * rect, unsigned flags);
    Result UnlockRect(unsigned level);

    // Level 0, which the device samples.
    SoftwareSurface & GetTop() const { return *m_Levels.front(); }

private:
    RefCounterPtr<ResourceRegistry> m_pRegistry;
    e_Pool m_Pool;
    std::vector<RefCounterPtr<SoftwareSurface>> m_Levels;
};

} // namespace zyn::impl::dx8
