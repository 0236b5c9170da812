/*
 * Implements the slow paths of the pool: moves between size classes, counted C library blocks for
 * large sizes, carving pages into free lists, and moving pages between the current, with-room and
 * empty lists. Pages are cut from 16-page segments aligned to the page size. Each page's used
 * count holds one extra while it is current, so only a non-current page can reach zero and be
 * released. A segment returns to the C library once all its pages are back.
 */
#include "engine/runtime/LuaBlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zyn {

// Zero-initialised, so its free list is null, and the first Take of each size always falls through
// to TakeFromNewPage.
LuaBlockPool::Page LuaBlockPool::s_NoPage{};

LuaBlockPool::LuaBlockPool(Account & account) : m_Account(account)
{
    std::fill(std::begin(m_Current), std::end(m_Current), &s_NoPage);
}

LuaBlockPool::~LuaBlockPool()
{
    // Not counted: the account goes with the pool.
    while (m_Segments) {
        // Only segments are freed here; large blocks are not tracked by the pool.
        Page * const first = m_Segments;
        m_Segments = first->nextSegment;
        std::free(first);
    }
}

void * LuaBlockPool::ResizeOther(void * block, std::size_t oldSize, std::size_t newSize)
{
    const bool wasPooled = IsPooled(oldSize);
    const bool pooled = IsPooled(newSize);
    if (!wasPooled && !pooled) {
        return ResizeLarge(block, oldSize, newSize);
    }
    // Two sizes in the same granule class share a block size, so the block serves unchanged; for
    // example, 20 and 30 bytes both map to index 1.
    if (wasPooled && pooled && SizeIndex(oldSize) == SizeIndex(newSize)) {
        return block;
    }
    // A move that shrinks, for example 100 to 20 bytes, passes mayRefuse false, so the Account
    // cannot refuse it.
    void * const moved = pooled ? Take(SizeIndex(newSize), newSize > oldSize) : ResizeLarge(nullptr, 0, newSize);
    // On failure the old block is left as it was, as Lua requires.
    if (!moved) {
        return nullptr;
    }
    std::memcpy(moved, block, std::min(oldSize, newSize));
    if (wasPooled) {
        Give(block);
    } else {
        // A newSize of 0 frees the large block and subtracts its oldSize.
        ResizeLarge(block, oldSize, 0);
    }
    return moved;
}

void * LuaBlockPool::ResizeLarge(void * block, std::size_t oldSize, std::size_t newSize)
{
    if (newSize == 0) {
        std::free(block);
        m_Account.AddHeld(-static_cast<long long>(oldSize));
        return nullptr;
    }
    const long long growth = static_cast<long long>(newSize) - static_cast<long long>(oldSize);
    if (growth > 0 && !m_Account.MayGrow(growth)) {
        return nullptr;
    }
    void * const moved = block ? std::realloc(block, newSize) : std::malloc(newSize);
    if (!moved) {
        return nullptr;
    }
    // Counted only after the C library succeeded, so a failed malloc or realloc leaves the count
    // unchanged.
    m_Account.AddHeld(growth);
    return moved;
}

void * LuaBlockPool::TakeFromNewPage(std::size_t index, bool mayRefuse)
{
    // A page of this size that still has room is reused before an empty page is taken.
    Page * page = m_WithRoom[index];
    if (page) {
        Unlink(m_WithRoom[index], page);
    } else {
        page = TakeEmptyPage(mayRefuse);
        if (!page) {
            return nullptr;
        }
        // The page's blocks are all linked at once, so that taking one is a pop from the list.
        const std::size_t bytes = BlockBytes(index);
        char * const start = reinterpret_cast<char *>(page) + c_HeadBytes;
        FreeBlock * free = nullptr;
        // Built from the last block back to the first, so blocks are handed out in ascending
        // address order.
        for (std::size_t count = (c_PageBytes - c_HeadBytes) / bytes; count > 0; --count) {
            auto * const block = reinterpret_cast<FreeBlock *>(start + (count - 1) * bytes);
            block->next = free;
            free = block;
        }
        page->free = free;
        page->used = 0;
        page->index = static_cast<std::uint8_t>(index);
    }
    // Reached only when the current page's free list is empty, so the old page is full; it drops
    // its extra count and is left unplaced, and its next Give calls Place.
    Page * const full = m_Current[index];
    if (full != &s_NoPage) {
        full->placed = false;
        --full->used;
    }
    page->placed = true;
    ++page->used;
    m_Current[index] = page;
    return Take(index);
}

void LuaBlockPool::Place(Page * page)
{
    if (!page->placed) {
        page->placed = true;
        // A full page that gets a block back joins the with-room list of its size.
        Push(m_WithRoom[page->index], page);
    }
    // It is pushed first so that Unlink always finds it in the list.
    if (page->used == 0) {
        Unlink(m_WithRoom[page->index], page);
        ReleasePage(page);
    }
}

LuaBlockPool::Page * LuaBlockPool::TakeEmptyPage(bool mayRefuse)
{
    if (!m_Empty) {
        // Only a new segment consults the Account; reusing empty pages costs nothing more.
        if (mayRefuse && !m_Account.MayGrow(static_cast<long long>(c_SegmentBytes))) {
            return nullptr;
        }
        // Aligning to the page size lets PageOf find a page's head by masking the block's address.
        char * const base = static_cast<char *>(std::aligned_alloc(c_PageBytes, c_SegmentBytes));
        if (!base) {
            return nullptr;
        }
        m_Account.AddHeld(static_cast<long long>(c_SegmentBytes));
        auto * const first = reinterpret_cast<Page *>(base);
        first->pagesInUse = 0;
        Push(m_Segments, first, c_SegmentLinks);
        for (std::size_t i = c_PagesPerSegment; i > 0; --i) {
            auto * const page = reinterpret_cast<Page *>(base + (i - 1) * c_PageBytes);
            page->first = first;
            Push(m_Empty, page);
        }
    }
    Page * const page = m_Empty;
    Unlink(m_Empty, page);
    // The count lives in the head of the segment's first page, in fields that the page's own use
    // does not touch.
    ++page->first->pagesInUse;
    return page;
}

void LuaBlockPool::ReleasePage(Page * page)
{
    page->placed = false;
    Push(m_Empty, page);
    Page * const first = page->first;
    // ReleasePage has already pushed this page, so all 16 pages are in m_Empty when ReleaseSegment
    // unlinks them.
    if (--first->pagesInUse == 0) {
        ReleaseSegment(first);
    }
}

void LuaBlockPool::ReleaseSegment(Page * first)
{
    char * const base = reinterpret_cast<char *>(first);
    for (std::size_t i = 0; i < c_PagesPerSegment; ++i) {
        Unlink(m_Empty, reinterpret_cast<Page *>(base + i * c_PageBytes));
    }
    Unlink(m_Segments, first, c_SegmentLinks);
    std::free(first);
    m_Account.AddHeld(-static_cast<long long>(c_SegmentBytes));
}

// The Links member pointers let one routine serve both the page lists and the segment list.
void LuaBlockPool::Unlink(Page *& list, Page * page, Links links)
{
    Page * const previous = page->*links.previous;
    Page * const next = page->*links.next;
    if (previous) {
        previous->*links.next = next;
    } else {
        list = next;
    }
    if (next) {
        next->*links.previous = previous;
    }
}

void LuaBlockPool::Push(Page *& list, Page * page, Links links)
{
    // Nothing checks membership, so callers must only push a page that is not already on the list.
    page->*links.previous = nullptr;
    page->*links.next = list;
    if (list) {
        list->*links.previous = page;
    }
    list = page;
}

} // namespace zyn
