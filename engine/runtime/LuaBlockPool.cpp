#include "engine/runtime/LuaBlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zyn {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool c_Pooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool c_Pooling = false;
#else
constexpr bool c_Pooling = true;
#endif
#else
constexpr bool c_Pooling = true;
#endif

} // namespace

LuaBlockPool::~LuaBlockPool()
{
    while (m_Slabs) {
        FreeBlock * const slab = m_Slabs;
        m_Slabs = slab->next;
        std::free(slab);
    }
}

bool LuaBlockPool::IsPooled(std::size_t size)
{
    return c_Pooling && size > 0 && size <= c_LargestPooled;
}

void * LuaBlockPool::Resize(void * block, std::size_t oldSize, std::size_t newSize)
{
    if (!block) {
        oldSize = 0;
    }
    const bool wasPooled = IsPooled(oldSize);
    const bool pooled = IsPooled(newSize);
    if (!wasPooled && !pooled) {
        if (newSize > 0) {
            return std::realloc(block, newSize);
        }
        std::free(block);
        return nullptr;
    }
    if (wasPooled && pooled && SizeIndex(oldSize) == SizeIndex(newSize)) {
        return block;
    }
    void * moved = nullptr;
    if (newSize > 0) {
        moved = pooled ? Take(newSize) : std::malloc(newSize);
        if (!moved) {
            return nullptr;
        }
        if (block) {
            std::memcpy(moved, block, std::min(oldSize, newSize));
        }
    }
    if (wasPooled) {
        Give(block, oldSize);
    } else {
        std::free(block);
    }
    return moved;
}

long long LuaBlockPool::Growth(const void * block, std::size_t oldSize, std::size_t newSize) const
{
    if (!block) {
        oldSize = 0;
    }
    long long growth = 0;
    if (oldSize > 0 && !IsPooled(oldSize)) {
        growth -= static_cast<long long>(oldSize);
    }
    if (newSize > 0 && !IsPooled(newSize)) {
        return growth + static_cast<long long>(newSize);
    }
    const bool sameBlock = IsPooled(oldSize) && IsPooled(newSize) && SizeIndex(oldSize) == SizeIndex(newSize);
    if (!IsPooled(newSize) || sameBlock || m_Free[SizeIndex(newSize)]) {
        return growth;
    }
    const std::size_t bytes = (SizeIndex(newSize) + 1) * c_Granule;
    const bool slabHasRoom = static_cast<std::size_t>(m_SlabEnd - m_SlabNext) >= bytes;
    return slabHasRoom ? growth : growth + static_cast<long long>(c_SlabBytes);
}

void * LuaBlockPool::Take(std::size_t size)
{
    const std::size_t index = SizeIndex(size);
    FreeBlock * const block = m_Free[index];
    if (!block) {
        return Cut(index);
    }
    m_Free[index] = block->next;
    return block;
}

void LuaBlockPool::Give(void * block, std::size_t size)
{
    const std::size_t index = SizeIndex(size);
    FreeBlock * const freed = static_cast<FreeBlock *>(block);
    freed->next = m_Free[index];
    m_Free[index] = freed;
}

void * LuaBlockPool::Cut(std::size_t index)
{
    const std::size_t bytes = (index + 1) * c_Granule;
    if (static_cast<std::size_t>(m_SlabEnd - m_SlabNext) < bytes) {
        // The rest of the old slab, less than one block of this size, is left unused.
        auto * const slab = static_cast<FreeBlock *>(std::malloc(c_SlabBytes));
        if (!slab) {
            return nullptr;
        }
        slab->next = m_Slabs;
        m_Slabs = slab;
        m_SlabNext = reinterpret_cast<char *>(slab) + c_Granule;
        m_SlabEnd = reinterpret_cast<char *>(slab) + c_SlabBytes;
    }
    void * const block = m_SlabNext;
    m_SlabNext += bytes;
    return block;
}

} // namespace zyn
