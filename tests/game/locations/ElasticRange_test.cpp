#include "game/locations/ElasticRange.h"

#include <gtest/gtest.h>

namespace TarnelCore {
namespace {

TEST(ElasticRangeTest, FreeInsideStiffBeyond)
{
    struct Case {
        float inner, outer, distance, base, low, high, expected;
    };
    const Case cases[] = {
        // The mouse zoom's defaults: 200 pixels a zoom unit inside [1, 5], 2000 beyond.
        {0.005f, 0.0005f, 200.0f, 1.0f, 1.0f, 5.0f, 2.0f},
        {0.005f, 0.0005f, 1000.0f, 1.0f, 1.0f, 5.0f, 5.1f},
        {0.005f, 0.0005f, -200.0f, 1.0f, 1.0f, 5.0f, 0.9f},
        {0.005f, 0.0005f, 800.0f, 1.0f, 1.0f, 5.0f, 5.0f},
        // The drag scroll's (1, 0): one to one, stopped at the range.
        {1.0f, 0.0f, 30.0f, 500.0f, 400.0f, 1200.0f, 530.0f},
        {1.0f, 0.0f, 900.0f, 500.0f, 400.0f, 1200.0f, 1200.0f},
        {1.0f, 0.0f, -900.0f, 500.0f, 400.0f, 1200.0f, 400.0f},
        // A base outside the range widens it: the value moves freely back toward it and
        // stops at the base on the far side.
        {1.0f, 0.0f, -50.0f, 1300.0f, 400.0f, 1200.0f, 1250.0f},
        {1.0f, 0.0f, 50.0f, 1300.0f, 400.0f, 1200.0f, 1300.0f},
    };
    for (const Case & c : cases) {
        EXPECT_FLOAT_EQ(ElasticRange(c.inner, c.outer).Apply(c.distance, c.base, c.low, c.high), c.expected)
            << c.distance << " from " << c.base;
    }
}

} // namespace
} // namespace TarnelCore
