#pragma once

#include <cstddef>

namespace zyn {

// The memory of one Lua state. Lua makes and frees small blocks (tables, their parts,
// closures, short strings) by the million, always telling their size, so that free lists by
// size need no header and no lock: the C library's allocator, in a program with threads,
// takes its arena's lock whenever its per-thread cache is full or empty, which made a script
// that builds small tables a third slower than in Lua's own interpreter. Blocks of more than
// c_LargestPooled bytes go to the C library. What is freed stays in the pool for the state's
// next blocks and goes back to the C library with the pool, so the memory that the pool holds
// for the state is its slabs, whatever of them Lua uses: Growth tells it, for the state's
// memory limit to count. Under AddressSanitizer every block is the C library's, so that a use
// after free is still seen. One thread at a time uses it.
class LuaBlockPool {
public:
    static constexpr std::size_t c_LargestPooled = 256;

    LuaBlockPool() = default;
    ~LuaBlockPool();
    LuaBlockPool(const LuaBlockPool &) = delete;
    LuaBlockPool & operator=(const LuaBlockPool &) = delete;

    // As Lua's allocation function: makes, resizes (block of oldSize bytes, null for a new
    // one) or frees (newSize 0) a block. Null when the memory is out, the block untouched.
    void * Resize(void * block, std::size_t oldSize, std::size_t newSize);
    // The bytes by which that Resize would change what the pool holds of the C library: a
    // new slab, a large block's size; nothing for a block that goes back to a free list.
    long long Growth(const void * block, std::size_t oldSize, std::size_t newSize) const;

private:
    struct FreeBlock {
        FreeBlock * next;
    };
    // Blocks are a multiple of the granule, as aligned as the C library's.
    static constexpr std::size_t c_Granule = 16;
    static constexpr std::size_t c_Sizes = c_LargestPooled / c_Granule;
    static constexpr std::size_t c_SlabBytes = 64 * 1024;

    static bool IsPooled(std::size_t size);
    static std::size_t SizeIndex(std::size_t size) { return (size - 1) / c_Granule; }
    void * Take(std::size_t size);
    void Give(void * block, std::size_t size);
    // A block of the size index's bytes cut from a new slab; null when memory is out.
    void * Cut(std::size_t index);

    FreeBlock * m_Free[c_Sizes] = {};
    // What is left of the newest slab.
    char * m_SlabNext = nullptr;
    char * m_SlabEnd = nullptr;
    // The newest slab, whose first granule holds the one before: nothing that could throw
    // inside Lua's allocation.
    FreeBlock * m_Slabs = nullptr;
};

} // namespace zyn
