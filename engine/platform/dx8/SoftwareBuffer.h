#pragma once

#include "engine/platform/dx8/DeviceTypes.h"
#include "engine/platform/dx8/ResourceRegistry.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <vector>

namespace zyn::impl::dx8 {

// A vertex buffer (its vertex layout bits) or an index buffer of 16-bit indices, in memory.
class SoftwareBuffer : public RefCounter {
public:
    SoftwareBuffer(ResourceRegistry & registry, e_ResourceType type, unsigned length, unsigned usage,
                   unsigned fvf, e_Pool pool);
    ~SoftwareBuffer() override;
    SoftwareBuffer(const SoftwareBuffer &) = delete;
    SoftwareBuffer & operator=(const SoftwareBuffer &) = delete;

    // size 0 locks from offset to the end.
    Result Lock(unsigned offset, unsigned size, std::uint8_t ** data, unsigned flags);
    Result Unlock();

    e_ResourceType GetType() const { return m_Type; }
    unsigned GetLength() const { return static_cast<unsigned>(m_Data.size()); }
    unsigned GetFvf() const { return m_Fvf; }
    unsigned GetUsage() const { return m_Usage; }
    e_Pool GetPool() const { return m_Pool; }
    const std::uint8_t * GetData() const { return m_Data.data(); }

private:
    RefCounterPtr<ResourceRegistry> m_pRegistry;
    e_ResourceType m_Type;
    unsigned m_Usage;
    unsigned m_Fvf;
    e_Pool m_Pool;
    std::vector<std::uint8_t> m_Data;
    bool m_Locked = false;
};

} // namespace zyn::impl::dx8
