#include "engine/runtime/SystemInfo.h"

#include <gtest/gtest.h>

#include <ctime>

namespace zyn {
namespace {

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Several seconds of readings, each within a millisecond of the system's monotonic clock.
TEST(SystemInfoTest, TimeFollowsTheMonotonicClock)
{
    SystemInfo & info = SystemInfo::Instance();
    const double offset = MonotonicSeconds() - info.GetTime();
    for (int i = 0; i < 10; ++i) {
        info.Sleep(0.3);
        const double before = MonotonicSeconds();
        const double time = info.GetTime();
        const double after = MonotonicSeconds();
        EXPECT_GE(time + offset, before - 0.001);
        EXPECT_LE(time + offset, after + 0.001);
    }
}

} // namespace
} // namespace zyn
