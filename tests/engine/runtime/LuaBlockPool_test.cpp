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
    LuaBlockPool pool;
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

} // namespace
} // namespace zyn
