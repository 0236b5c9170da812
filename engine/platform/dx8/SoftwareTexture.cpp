/*
 * Builds a chain of surface levels, each half the size of the one before and never below 1, all
 * with the texture's format, usage and pool. The texture counts once in the registry; its levels
 * are created with the texture owner type and so do not count themselves. Each level call checks
 * the index and hands the work to that level's surface.
 */
#include "engine/platform/dx8/SoftwareTexture.h"

#include <algorithm>

namespace zyn::impl::dx8 {

SoftwareTexture::SoftwareTexture(ResourceRegistry & registry, unsigned width, unsigned height, unsigned levels,
                                 unsigned usage, e_Format format, e_Pool pool)
    : m_pRegistry(&registry), m_Pool(pool)
{
    // Level count 0 asks for the whole chain down to 1x1.
    unsigned w = width;
    unsigned h = height;
    // A do-while, so there is always at least one level: 8x2 with count 0 gives 8x2, 4x1, 2x1 and
    // 1x1, while count 2 stops after 4x1.
    do {
        m_Levels.emplace_back(new SoftwareSurface(registry, format, w, h, usage, pool, e_ResourceType::Texture));
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    } while ((levels == 0 || m_Levels.size() < levels) && (m_Levels.back()->GetWidth() > 1 ||
                                                           m_Levels.back()->GetHeight() > 1));
    m_pRegistry->OnCreate(m_Pool);
}

SoftwareTexture::~SoftwareTexture()
{
    m_pRegistry->OnDestroy(m_Pool);
}

Result SoftwareTexture::GetLevelDesc(unsigned level, SurfaceDesc & desc) const
{
    if (level >= m_Levels.size()) {
        return c_InvalidCall;
    }
    return m_Levels[level]->GetDesc(desc);
}

Result SoftwareTexture::GetSurfaceLevel(unsigned level, RefCounterPtr<SoftwareSurface> & out) const
{
    if (level >= m_Levels.size()) {
        return c_InvalidCall;
    }
    // The caller gets the level itself, so whatever is written through it is what the texture
    // holds.
    out = m_Levels[level];
    return c_Ok;
}

Result SoftwareTexture::LockRect(unsigned level, LockedRect & locked, const RectT<int> * rect, unsigned flags)
{
    if (level >= m_Levels.size()) {
        return c_InvalidCall;
    }
    return m_Levels[level]->LockRect(locked, rect, flags);
}

Result SoftwareTexture::UnlockRect(unsigned level)
{
    if (level >= m_Levels.size()) {
        return c_InvalidCall;
    }
    return m_Levels[level]->UnlockRect();
}

} // namespace zyn::impl::dx8
