/*
 * Checks that Random reproduces the Windows C library's rand sequence for two seeds. Its state is
 * per thread, and a new thread starts as if seeded with 1.
 */
#include "engine/runtime/Random.h"

#include <gtest/gtest.h>

#include <thread>

namespace zyn {
namespace {

TEST(RandomTest, FollowsTheWindowsSequence)
{
    // The Windows C library's first numbers for seed 1 and for seed 12345.
    Random::Seed(1);
    const int seedOne[] = {41, 18467, 6334, 26500, 19169};
    for (int expected : seedOne) {
        EXPECT_EQ(Random::Next(), expected);
    }
    Random::Seed(12345);
    const int seed12345[] = {7584, 19164, 25795};
    for (int expected : seed12345) {
        EXPECT_EQ(Random::Next(), expected);
    }
}

TEST(RandomTest, EachThreadStartsWithSeedOne)
{
    Random::Seed(99);
    Random::Next();
    int first = -1;
    // 41 is seed 1's first value, even though the main thread was seeded with 99 and has drawn.
    std::thread([&first] { first = Random::Next(); }).join();
    EXPECT_EQ(first, 41);
}

} // namespace
} // namespace zyn
