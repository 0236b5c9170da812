/*
 * Tests RectT. An integer center rounds towards zero, while a float center keeps the half. Union
 * spans both rectangles, in either order, and includes empty ones.
 */
#include "engine/runtime/Rect.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

TEST(RectTest, IntegerCenterRoundsTowardsZeroLikeIntegerDivision)
{
    struct Case {
        RectT<int> rect;
        PointT<int> center;
    };
    // The centers match (left + right) / 2 in integer division. For example (1 + 4) / 2 = 2, (-3 +
    // 0) / 2 = -1 and -1921 / 2 = -960.
    const Case cases[] = {
        {RectT<int>(0, 0, 4, 6), PointT<int>(2, 3)},
        {RectT<int>(1, 2, 4, 7), PointT<int>(2, 4)},      // odd sizes drop the half
        {RectT<int>(-3, -5, 0, 0), PointT<int>(-1, -2)},  // negative halves round up, towards zero
        {RectT<int>(-1921, 0, 0, 1081), PointT<int>(-960, 540)},
        {RectT<int>(5, 5, 5, 5), PointT<int>(5, 5)},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                        << c.rect.bottom);
        EXPECT_EQ(c.rect.GetCenter().x, c.center.x);
        EXPECT_EQ(c.rect.GetCenter().y, c.center.y);
    }
}

TEST(RectTest, FloatCenterKeepsTheHalf)
{
    const PointT<float> odd = RectT<float>(1.0f, 2.0f, 4.0f, 7.0f).GetCenter();
    EXPECT_FLOAT_EQ(odd.x, 2.5f);
    EXPECT_FLOAT_EQ(odd.y, 4.5f);
    const PointT<float> negative = RectT<float>(-3.0f, -5.0f, 0.0f, 0.0f).GetCenter();
    EXPECT_FLOAT_EQ(negative.x, -1.5f);
    EXPECT_FLOAT_EQ(negative.y, -2.5f);
}

TEST(RectTest, UnionSpansBothRectanglesWhateverTheirOrderOrOverlap)
{
    const RectT<int> a(0, 0, 3, 5);
    const RectT<int> apart(10, -4, 13, 1);
    // The union takes the smallest left and top and the largest right and bottom, so the order
    // makes no difference.
    EXPECT_EQ(a.Union(apart), RectT<int>(0, -4, 13, 5));
    EXPECT_EQ(apart.Union(a), RectT<int>(0, -4, 13, 5));
    EXPECT_EQ(a.Union(RectT<int>(1, 1, 2, 2)), a);
    // An empty rectangle is not skipped: its corners still stretch the result.
    EXPECT_EQ(a.Union(RectT<int>(7, 7, 7, 7)), RectT<int>(0, 0, 7, 7));

    const RectT<float> f(0.5f, 0.25f, 1.5f, 2.75f);
    // Floats follow the same min and max rule: left -1.5 and bottom 3.5 come from the second
    // rectangle, top 0.25 and right 1.5 from the first.
    EXPECT_EQ(f.Union(RectT<float>(-1.5f, 1.0f, 1.0f, 3.5f)), RectT<float>(-1.5f, 0.25f, 1.5f, 3.5f));
}

} // namespace
} // namespace zyn
