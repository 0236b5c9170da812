#include "engine/runtime/LuaBlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace zyn {
namespace {

// Counts what the pool holds of the C library, and refuses growth past a limit.
class CountingAccount : public LuaBlockPool::Account {
public:
    bool MayGrow(long long bytes) override { return held + bytes <= limit; }
    void AddHeld(long long bytes) override
    {
        held += bytes;
        peak = std::max(peak, held);
    }

    long long limit = 1LL << 40;
    long long held = 0;
    long long peak = 0;
};

struct PooledBlock {
    unsigned char * data;
    std::size_t size;
    unsigned char fill;
};

bool HoldsItsFill(const PooledBlock & block, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i) {
        if (block.data[i] != block.fill) {
            return false;
        }
    }
    return true;
}

// Blocks made, grown, shrunk and freed at random across the pooled sizes and past them, as
// Lua does: each keeps its bytes up to the smaller of its sizes, is aligned as the C
// library's, and no two living blocks overlap (each is filled with a byte of its own and
// checked before every change).
TEST(LuaBlockPoolTest, BlocksKeepTheirBytesThroughEveryResize)
{
    CountingAccount account;
    LuaBlockPool pool(account);
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> sizes(1, 2 * LuaBlockPool::c_LargestPooled);
    std::vector<PooledBlock> blocks;
    for (int step = 0; step < 20000; ++step) {
        const std::size_t which = blocks.empty() ? 0 : random() % blocks.size();
        const int action = blocks.empty() ? 0 : static_cast<int>(random() % 3);
        if (action == 0) {
            const std::size_t size = sizes(random);
            auto * data = static_cast<unsigned char *>(pool.Resize(nullptr, 0, size));
            ASSERT_NE(data, nullptr);
            const auto fill = static_cast<unsigned char>(step);
            std::memset(data, fill, size);
            blocks.push_back({data, size, fill});
            continue;
        }
        PooledBlock & block = blocks[which];
        ASSERT_TRUE(HoldsItsFill(block, block.size)) << "step " << step;
        if (action == 1) {
            const std::size_t size = sizes(random);
            auto * data = static_cast<unsigned char *>(pool.Resize(block.data, block.size, size));
            ASSERT_NE(data, nullptr);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(data) % alignof(std::max_align_t), 0u);
            block.data = data;
            ASSERT_TRUE(HoldsItsFill(block, std::min(block.size, size))) << "step " << step << ": " << block.size << " to " << size;
            std::memset(data, block.fill, size);
            block.size = size;
            continue;
        }
        EXPECT_EQ(pool.Resize(block.data, block.size, 0), nullptr);
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(which));
    }
    for (const PooledBlock & block : blocks) {
        EXPECT_TRUE(HoldsItsFill(block, block.size));
        pool.Resize(block.data, block.size, 0);
    }
    // Freeing nothing is allowed, as with free().
    EXPECT_EQ(pool.Resize(nullptr, 0, 0), nullptr);
}

// Blocks of every pooled size, one size after another, a megabyte of each, all freed before
// the next size: the pages that the freed blocks leave are reused for the next size or given
// back, so that the pool never holds much more than one size's megabyte, and little once all
// are freed.
TEST(LuaBlockPoolTest, FreedBlocksServeOtherSizesOrGoBack)
{
    CountingAccount account;
    const long long megabyte = 1LL << 20;
    {
        LuaBlockPool pool(account);
        for (int round = 0; round < 3; ++round) {
            for (std::size_t size = 1; size <= LuaBlockPool::c_LargestPooled; size += 5) {
                std::vector<void *> blocks(static_cast<std::size_t>(megabyte) / size);
                for (void *& block : blocks) {
                    block = pool.Resize(nullptr, 0, size);
                    ASSERT_NE(block, nullptr);
                }
                // Freed in another order than made, as a collector frees.
                for (std::size_t i = 0; i < blocks.size(); i += 2) {
                    pool.Resize(blocks[i], size, 0);
                }
                for (std::size_t i = 1; i < blocks.size(); i += 2) {
                    pool.Resize(blocks[i], size, 0);
                }
            }
        }
        // A megabyte of blocks of 1 byte takes 16 MB of granules; the pages' heads and the
        // current pages of the other sizes a little more.
        EXPECT_LE(account.peak, 16 * megabyte + megabyte);
        EXPECT_LE(account.held, megabyte) << "what the pool keeps with nothing in use";
        // Growing 250 bytes at a time through the pooled sizes and past them, to and fro.
        void * block = nullptr;
        std::size_t size = 0;
        for (int step = 0; step < 1000; ++step) {
            const std::size_t next = step % 40 < 20 ? size + 250 : size - 250;
            block = pool.Resize(block, size, next);
            size = next;
        }
        EXPECT_EQ(size, 0u);
        EXPECT_LE(account.held, megabyte);
    }
}

// The pool asks the account before it takes more of the C library for a block that grows: a
// refused block is null and the block it would have replaced keeps its bytes. A block that
// shrinks is never refused, even where it needs a page of its new size.
TEST(LuaBlockPoolTest, GrowthPastTheAccountsLimitIsRefusedAndShrinkingNever)
{
    CountingAccount account;
    LuaBlockPool pool(account);
    account.limit = 0;
    EXPECT_EQ(pool.Resize(nullptr, 0, 16), nullptr);
    EXPECT_EQ(pool.Resize(nullptr, 0, 4096), nullptr);
    EXPECT_EQ(account.held, 0);

    account.limit = 1LL << 40;
    auto * const large = static_cast<char *>(pool.Resize(nullptr, 0, 1000));
    ASSERT_NE(large, nullptr);
    std::memset(large, 'L', 1000);
    auto * const small = static_cast<char *>(pool.Resize(nullptr, 0, 40));
    ASSERT_NE(small, nullptr);
    std::memset(small, 'S', 40);
    account.limit = account.held;
    EXPECT_EQ(pool.Resize(large, 1000, 2000), nullptr);
    EXPECT_EQ(pool.Resize(small, 40, 1000), nullptr);
    EXPECT_EQ(large[999], 'L');
    EXPECT_EQ(small[39], 'S');
    // Blocks that fill what the pool holds, until it would need more of the C library.
    std::vector<void *> filling;
    while (void * block = pool.Resize(nullptr, 0, 16)) {
        filling.push_back(block);
    }
    EXPECT_LE(account.held, account.limit);
    auto * const shrunk = static_cast<char *>(pool.Resize(large, 1000, 200));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(shrunk[199], 'L');
    pool.Resize(shrunk, 200, 0);
    for (void * block : filling) {
        pool.Resize(block, 16, 0);
    }
    pool.Resize(small, 40, 0);
}

} // namespace
} // namespace zyn
