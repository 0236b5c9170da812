#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace zyn {

// The large blocks that a Lua state holds, as its allocator sees them, weighed by how long
// one instruction may take over one of them: the heaviest bounds how many instructions may
// run between two checks of the limits.
//
// Blocks that one instruction may go through item by item weigh their whole size: a string,
// which a comparison or a conversion reads byte by byte; an array of pointers, which is the
// string table, whose chains one new string may walk string by string; and an array of a
// table's key slots, whose chains a lookup may walk slot by slot. Anything else (the array
// part of a table, code, a stack) can at most be scanned for the next slot that is not nil,
// far faster per byte: it weighs 1 / c_ScannedWeight of its size.
//
// The allocator does not say what a block is for. The kind is read from what Lua writes into
// the block after the allocation returns, so a new block weighs fully until the next
// Classify, which runs outside the allocator. A block that only looks like one that weighs
// fully (a table whose elements a script chose) weighs fully: that makes its own state check
// more often, and nothing else. Where the strings do not carry the header that Lua 5.1
// writes, every block weighs fully.
class LuaHeldBlocks {
public:
    // Blocks shorter than this are never tracked: no instruction takes long over them.
    static constexpr std::size_t c_LeastSize = std::size_t(1) << 13;
    // How much lighter a block is when one instruction can only scan it.
    static constexpr std::size_t c_ScannedWeight = 16;

    static bool IsTracked(std::size_t size) { return size >= c_LeastSize; }
    // A block of at least c_LeastSize bytes came.
    void Add(const void * block, std::size_t size);
    // A tracked block goes.
    void Remove(const void * block);
    // Reads the kind of the blocks that came since the last call. Must not run inside the
    // allocator, before Lua has written the new block.
    void Classify();
    // At least the weight of the heaviest block held, in bytes read whole; 0 when none is.
    std::size_t HeaviestBound() const;

private:
    enum class e_Kind { Unclassified, Read, Scanned };
    struct Block {
        std::size_t size;
        e_Kind kind;
    };
    static constexpr int c_SizeClasses = 40;
    // Blocks held of at least c_LeastSize << i bytes and less than twice that.
    struct SizeClasses {
        int counts[c_SizeClasses] = {};
        void Count(std::size_t size, int change);
        // At least the size of the largest block counted; 0 when there is none.
        std::size_t LargestBound() const;
    };
    static e_Kind KindOf(const void * block, std::size_t size);

    std::unordered_map<const void *, Block> m_Blocks;
    std::vector<const void *> m_Unclassified;
    // Blocks read whole, or not yet classified; blocks only scanned.
    SizeClasses m_Read;
    SizeClasses m_Scanned;
    // Set when a block could not be noted (the engine's own memory ran out): from then on
    // every block may be as heavy as the state's memory.
    bool m_Untracked = false;
    // The heaviest bound as last worked out, while no block has come or gone since: the
    // count hook asks for it at every check.
    mutable std::size_t m_Heaviest = 0;
    mutable bool m_HeaviestKnown = true;
};

} // namespace zyn
