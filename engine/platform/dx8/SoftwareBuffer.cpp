/*
 * Keeps a buffer's bytes in memory, counts it with its registry for as long as it lives, and hands
 * out one lock at a time over a checked byte range.
 */
#include "engine/platform/dx8/SoftwareBuffer.h"

namespace zyn::impl::dx8 {

SoftwareBuffer::SoftwareBuffer(ResourceRegistry & registry, e_ResourceType type, unsigned length, unsigned usage,
                               unsigned fvf, e_Pool pool)
    : m_pRegistry(&registry), m_Type(type), m_Usage(usage), m_Fvf(fvf), m_Pool(pool), m_Data(length, 0)
{
    m_pRegistry->OnCreate(m_Pool);
}

SoftwareBuffer::~SoftwareBuffer()
{
    m_pRegistry->OnDestroy(m_Pool);
}

Result SoftwareBuffer::Lock(unsigned offset, unsigned size, std::uint8_t ** data, unsigned)
{
    *data = nullptr;
    const unsigned length = GetLength();
    // With size 0 the lock runs to the end; otherwise end < offset catches a sum that wraps, e.g.
    // offset 8 and size 0xFFFFFFFC give end 4, which is refused.
    const unsigned end = size == 0 ? length : offset + size;
    if (m_Locked || m_pRegistry->GetFailLocks() || offset > length || end > length || end < offset) {
        return c_InvalidCall;
    }
    m_Locked = true;
    *data = m_Data.data() + offset;
    return c_Ok;
}

Result SoftwareBuffer::Unlock()
{
    if (!m_Locked) {
        return c_InvalidCall;
    }
    m_Locked = false;
    return c_Ok;
}

} // namespace zyn::impl::dx8
