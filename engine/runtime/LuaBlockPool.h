#pragma once

#include <cstddef>
#include <cstdint>

namespace zyn {

// The memory of one Lua state. Lua makes and frees small blocks (tables, their parts,
// closures, short strings) by the million, always telling their size, so that blocks by size
// need no header and no lock: the C library's allocator, in a program with threads, takes its
// arena's lock whenever its per-thread cache is full or empty, which made a script that builds
// small tables a third slower than in Lua's own interpreter. Making or freeing a block is a
// few instructions inline in the common case, with nothing counted: only the C library's
// memory that the pool takes or gives back is counted, through the Account.
//
// Blocks of up to c_LargestPooled bytes lie in pages of one size each, cut from segments that
// the pool takes from the C library. A page whose blocks are all freed goes back to the
// segment for blocks of any size, and a segment whose pages are all back goes back to the C
// library: a script whose strings and tables change size reuses what it freed, and what the
// pool holds follows what the state uses (a page holds while any of its blocks lives), so
// that the Account's count bounds the process. Larger blocks go to the C library. Under
// AddressSanitizer every block is the C library's, so that a use after free is still seen.
// One thread at a time uses it.
class LuaBlockPool {
public:
    static constexpr std::size_t c_LargestPooled = 256;

    // Where the pool counts the bytes that it holds of the C library (segments and large
    // blocks), and asks whether it may take more.
    class Account {
    public:
        // Whether the pool may take so many bytes more for a block that grows. Asked only then:
        // Lua counts on a block that shrinks never failing.
        virtual bool MayGrow(long long bytes) = 0;
        // The pool took so many bytes more of the C library, or gave them back (negative).
        virtual void AddHeld(long long bytes) = 0;

    protected:
        ~Account() = default;
    };

    explicit LuaBlockPool(Account & account);
    ~LuaBlockPool();
    LuaBlockPool(const LuaBlockPool &) = delete;
    LuaBlockPool & operator=(const LuaBlockPool &) = delete;

    // As Lua's allocation function: makes, resizes (block of oldSize bytes, null for a new
    // one) or frees (newSize 0) a block. Null when the memory is out or the Account refused
    // it, the block untouched.
    void * Resize(void * block, std::size_t oldSize, std::size_t newSize)
    {
        // A block made or freed whole goes straight to its pages or to the C library: a
        // coroutine's stack and call list, made and freed with it, are larger than pooled.
        if (!block) {
            if (newSize == 0) {
                // The compiler frees every empty array of a function it made: nothing to give back.
                return nullptr;
            }
            return IsPooled(newSize) ? Take(SizeIndex(newSize)) : ResizeLarge(nullptr, 0, newSize);
        }
        if (newSize == 0) {
            if (!IsPooled(oldSize)) {
                return ResizeLarge(block, oldSize, 0);
            }
            Give(block);
            return nullptr;
        }
        return ResizeOther(block, oldSize, newSize);
    }
    // The most common of Resize's cases, for an allocator that counts them itself and keeps
    // them free of calls: whether a size of block lies in pages (from 1 byte), a new block of
    // such a size from its current page, null when that page is full (Resize then makes it),
    // and such a block freed.
    static bool IsPooled(std::size_t size) { return c_Pooling && size - 1 < c_LargestPooled; }
    void * TakeAtOnce(std::size_t size) { return TakeFree(m_Current[SizeIndex(size)]); }
    void Give(void * block)
    {
        Page * const page = PageOf(block);
        auto * const freed = static_cast<FreeBlock *>(block);
        freed->next = page->free;
        page->free = freed;
        if (--page->used == 0 || !page->placed) {
            Place(page);
        }
    }

private:
    struct FreeBlock {
        FreeBlock * next;
    };
    // The head of a page, at its start. A page is in its size's list of pages with free
    // blocks, in the pool's list of empty pages, the current page of its size, or full.
    struct Page {
        FreeBlock * free;
        Page * previous;
        Page * next;
        // The segment's first page, whose head counts the segment's pages in use and links
        // the pool's segments.
        Page * first;
        Page * previousSegment;
        Page * nextSegment;
        // Blocks in use, and one more while the page is its size's current one, so that the
        // current page, which new blocks come from, is never given back.
        std::uint16_t used;
        std::uint16_t pagesInUse;
        std::uint8_t index;
        // In the list of its size, or its size's current page: a page freed into needs no
        // move.
        bool placed;
    };
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool c_Pooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool c_Pooling = false;
#else
    static constexpr bool c_Pooling = true;
#endif
#else
    static constexpr bool c_Pooling = true;
#endif
    // Blocks are a multiple of the granule, as aligned as the C library's.
    static constexpr std::size_t c_Granule = 16;
    static constexpr std::size_t c_Sizes = c_LargestPooled / c_Granule;
    static constexpr std::size_t c_PageBytes = 4096;
    static constexpr std::size_t c_PagesPerSegment = 16;
    static constexpr std::size_t c_SegmentBytes = c_PageBytes * c_PagesPerSegment;
    static constexpr std::size_t c_HeadBytes = (sizeof(Page) + c_Granule - 1) / c_Granule * c_Granule;

    static std::size_t SizeIndex(std::size_t size) { return (size - 1) / c_Granule; }
    static std::size_t BlockBytes(std::size_t index) { return (index + 1) * c_Granule; }
    static Page * PageOf(void * block)
    {
        return reinterpret_cast<Page *>(reinterpret_cast<std::uintptr_t>(block) & ~(c_PageBytes - 1));
    }

    // A block of the size index; null when memory is out or refused.
    void * Take(std::size_t index, bool mayRefuse = true)
    {
        void * const block = TakeFree(m_Current[index]);
        return block ? block : TakeFromNewPage(index, mayRefuse);
    }
    // A free block of the page, null when it has none.
    static void * TakeFree(Page * page)
    {
        FreeBlock * const block = page->free;
        if (!block) {
            return nullptr;
        }
        page->free = block->next;
        ++page->used;
        return block;
    }
    // A block that changes size: neither made nor freed.
    void * ResizeOther(void * block, std::size_t oldSize, std::size_t newSize);
    // The C library's block for a size past the pooled ones, counted (null block: a new one, of
    // old size 0).
    void * ResizeLarge(void * block, std::size_t oldSize, std::size_t newSize);
    // The current page of the size is full: another with free blocks becomes current.
    void * TakeFromNewPage(std::size_t index, bool mayRefuse);
    // A block was freed into a page that is full or now empty.
    void Place(Page * page);
    // An empty page from the pool's list or a new segment, null when memory is out or refused.
    Page * TakeEmptyPage(bool mayRefuse);
    void ReleasePage(Page * page);
    void ReleaseSegment(Page * first);
    // The two links of a list of pages: the pages of a list, or the pool's segments.
    struct Links {
        Page * Page::*previous;
        Page * Page::*next;
    };
    static constexpr Links c_PageLinks{&Page::previous, &Page::next};
    static constexpr Links c_SegmentLinks{&Page::previousSegment, &Page::nextSegment};
    static void Unlink(Page *& list, Page * page, Links links = c_PageLinks);
    static void Push(Page *& list, Page * page, Links links = c_PageLinks);

    // The current page of a size before its first block: it has none free.
    static Page s_NoPage;

    Account & m_Account;
    Page * m_Current[c_Sizes];
    // Pages of each size with free blocks, but the current one.
    Page * m_WithRoom[c_Sizes] = {};
    Page * m_Empty = nullptr;
    // Linked through their first pages.
    Page * m_Segments = nullptr;
};

} // namespace zyn
