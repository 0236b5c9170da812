#include "engine/runtime/LuaHeldBlocks.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace zyn {
namespace {

// The header that Lua 5.1 writes at the start of a string's block, followed by the bytes and
// a terminating zero.
struct StringHeader {
    void * next;
    unsigned char type;
    unsigned char marked;
    unsigned char reserved;
    unsigned int hash;
    std::size_t length;
};

bool HoldsString(const void * block, std::size_t size)
{
    if (size < sizeof(StringHeader) + 1) {
        return false;
    }
    StringHeader header;
    std::memcpy(&header, block, sizeof(header));
    return header.type == LUA_TSTRING && header.length == size - sizeof(StringHeader) - 1;
}

// The layout of a table's key slots in Lua 5.1: a value and a key that links to the next
// slot of its chain. A table holds them in arrays of a power of two.
struct ValueMirror {
    union {
        void * pointer;
        double number;
    } value;
    int type;
};
struct NodeMirror {
    ValueMirror value;
    struct {
        ValueMirror key;
        NodeMirror * next;
    } key;
};

bool MayHoldKeySlots(std::size_t size)
{
    const std::size_t slots = size / sizeof(NodeMirror);
    return size % sizeof(NodeMirror) == 0 && (slots & (slots - 1)) == 0;
}

// Whether every word of the block is null or could be a pointer into the heap. A table's
// slots fail at their first value that is not nil: the word of its type is a small number.
bool HoldsPointers(const void * block, std::size_t size)
{
    const auto * bytes = static_cast<const unsigned char *>(block);
    for (std::size_t offset = 0; offset + sizeof(std::uintptr_t) <= size; offset += sizeof(std::uintptr_t)) {
        std::uintptr_t word = 0;
        std::memcpy(&word, bytes + offset, sizeof(word));
        if (word != 0 && (word % alignof(std::max_align_t) != 0 || word < (std::uintptr_t(1) << 16))) {
            return false;
        }
    }
    return true;
}

// A state whose allocator notes the last block of the size asked for.
struct Probe {
    std::size_t size = 0;
    void * block = nullptr;
};

void * ProbeAllocate(void * probe, void * block, std::size_t /*oldSize*/, std::size_t newSize)
{
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    void * moved = std::realloc(block, newSize);
    auto & self = *static_cast<Probe *>(probe);
    if (moved && newSize == self.size) {
        self.block = moved;
    }
    return moved;
}

// Whether the strings of the Lua linked in carry the header above, right before their bytes.
bool IsHeaderKnown()
{
    const std::size_t length = LuaHeldBlocks::c_LeastSize;
    Probe probe;
    probe.size = sizeof(StringHeader) + length + 1;
    lua_State * state = lua_newstate(&ProbeAllocate, &probe);
    if (!state) {
        return false;
    }
    const std::vector<char> text(length, 'x');
    lua_pushlstring(state, text.data(), text.size());
    const char * bytes = lua_tostring(state, -1);
    const bool known = probe.block && bytes == static_cast<const char *>(probe.block) + sizeof(StringHeader) &&
                       HoldsString(probe.block, probe.size);
    lua_close(state);
    return known;
}

} // namespace

void LuaHeldBlocks::SizeClasses::Count(std::size_t size, int change)
{
    const int bits = 63 - __builtin_clzll(static_cast<unsigned long long>(size));
    counts[std::min(bits - __builtin_ctzll(c_LeastSize), c_SizeClasses - 1)] += change;
}

std::size_t LuaHeldBlocks::SizeClasses::LargestBound() const
{
    for (int sizeClass = c_SizeClasses - 1; sizeClass >= 0; --sizeClass) {
        if (counts[sizeClass] != 0) {
            // The blocks of a class are shorter than twice its least size.
            return (c_LeastSize << sizeClass) * 2;
        }
    }
    return 0;
}

void LuaHeldBlocks::Add(const void * block, std::size_t size)
{
    // Lua cannot be refused a block that the allocator has already moved, so a block that
    // cannot be noted makes every check as frequent as it can be.
    try {
        m_Unclassified.push_back(block);
        m_Blocks[block] = Block{size, e_Kind::Unclassified};
    } catch (const std::bad_alloc &) {
        m_Untracked = true;
        return;
    }
    m_Read.Count(size, 1);
    m_HeaviestKnown = false;
}

void LuaHeldBlocks::Remove(const void * block)
{
    const auto found = m_Blocks.find(block);
    if (found == m_Blocks.end()) {
        return;
    }
    (found->second.kind == e_Kind::Scanned ? m_Scanned : m_Read).Count(found->second.size, -1);
    m_Blocks.erase(found);
    m_HeaviestKnown = false;
}

LuaHeldBlocks::e_Kind LuaHeldBlocks::KindOf(const void * block, std::size_t size)
{
    static const bool headerKnown = IsHeaderKnown();
    if (!headerKnown || HoldsString(block, size) || MayHoldKeySlots(size) || HoldsPointers(block, size)) {
        return e_Kind::Read;
    }
    return e_Kind::Scanned;
}

void LuaHeldBlocks::Classify()
{
    for (const void * block : m_Unclassified) {
        // A block that went since, or came again at the same place and was classified then.
        const auto found = m_Blocks.find(block);
        if (found == m_Blocks.end() || found->second.kind != e_Kind::Unclassified) {
            continue;
        }
        Block & noted = found->second;
        noted.kind = KindOf(block, noted.size);
        if (noted.kind == e_Kind::Scanned) {
            m_Read.Count(noted.size, -1);
            m_Scanned.Count(noted.size, 1);
            m_HeaviestKnown = false;
        }
    }
    m_Unclassified.clear();
}

std::size_t LuaHeldBlocks::HeaviestBound() const
{
    if (m_Untracked) {
        return std::numeric_limits<std::size_t>::max();
    }
    if (!m_HeaviestKnown) {
        m_Heaviest = std::max(m_Read.LargestBound(), m_Scanned.LargestBound() / c_ScannedWeight);
        m_HeaviestKnown = true;
    }
    return m_Heaviest;
}

} // namespace zyn
