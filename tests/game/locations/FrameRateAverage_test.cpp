#include "game/locations/FrameRateAverage.h"

#include <gtest/gtest.h>

namespace TarnelCore {
namespace {

// Frames 0.1 s apart, with a pause and a long gap that are no frames of play.
TEST(FrameRateAverageTest, OnlyTheTimeBetweenFramesOfPlayCounts)
{
    FrameRateAverage average;
    EXPECT_EQ(average.GetFrameRate(), 0.0f);
    average.Measure(10.0);
    EXPECT_EQ(average.GetMeasuredTime(), 0.0) << "one frame alone measures nothing";
    EXPECT_EQ(average.GetFrameRate(), 0.0f);
    average.Measure(10.1);
    average.Measure(10.2);

    // The screen was hidden for a minute: the next frame starts afresh.
    average.Pause();
    average.Measure(70.0);
    average.Measure(70.1);
    // The window was suspended; a gap past the limit is not counted.
    average.Measure(70.1 + FrameRateAverage::c_MaxFrameGap + 0.5);
    average.Measure(70.2 + FrameRateAverage::c_MaxFrameGap + 0.5);
    // A clock that goes back counts nothing either.
    average.Measure(50.0);

    EXPECT_NEAR(average.GetMeasuredTime(), 0.4, 1e-9);
    EXPECT_NEAR(average.GetFrameRate(), 10.0f, 1e-4f);
}

} // namespace
} // namespace TarnelCore
