#include "engine/graphics/view/CoordParser.h"
#include "engine/graphics/view/RandomInRange.h"
#include "engine/runtime/Random.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

using impl::CoordParser;

TEST(CoordParserTest, RelativePositionExpressions)
{
    struct Case {
        bool vertical;
        std::string text;
        e_RelPos origin;
        float value;
    };
    const Case cases[] = {
        {false, "right 20", e_RelPos::Right, 20},
        {true, "center-15", e_RelPos::CenterVertical, -15},
        {false, "center-15", e_RelPos::CenterHorizontal, -15},
        {false, "35", e_RelPos::Left, 35},
        {true, "35", e_RelPos::Top, 35},
        {false, "abs -3.5", e_RelPos::Absolute, -3.5f},
        {false, "", e_RelPos::Left, 0},
        {true, "", e_RelPos::Top, 0},
        {false, "abs", e_RelPos::Absolute, 0},
        {false, "Right 10", e_RelPos::Absolute, 10},
        {true, "right", e_RelPos::Right, 0},
        {false, "\tbottom +7", e_RelPos::Bottom, 7},
        {false, "left -+4", e_RelPos::Left, -4},
        {false, "top x", e_RelPos::Absolute, 0},
        {false, "left -", e_RelPos::Left, 0},
    };
    for (const Case & c : cases) {
        e_RelPos origin = e_RelPos::CenterVertical;
        float value = 99;
        CoordParser::ParseRelPosString(c.vertical, c.text, origin, value);
        EXPECT_EQ(origin, c.origin) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(CoordParserTest, PlacementStrings)
{
    struct Case {
        std::string text;
        RelPosOrigin origin;
        PointT<float> point;
    };
    const Case cases[] = {
        {"right 20,bottom 10", {e_RelPos::Right, e_RelPos::Bottom}, {20, 10}},
        {"center,top 5", {e_RelPos::CenterHorizontal, e_RelPos::Top}, {0, 5}},
        {"center", {e_RelPos::CenterHorizontal, e_RelPos::CenterVertical}, {0, 0}},
        {"40", {e_RelPos::Left, e_RelPos::Top}, {40, 40}},
        {"", {e_RelPos::Left, e_RelPos::Top}, {0, 0}},
        {"abs", {e_RelPos::Absolute, e_RelPos::Absolute}, {0, 0}},
        {"1,2,3", {e_RelPos::Left, e_RelPos::Top}, {1, 2}},
        {" right -5 , center+3 ", {e_RelPos::Right, e_RelPos::CenterVertical}, {-5, 3}},
    };
    for (const Case & c : cases) {
        RelPosOrigin origin;
        PointT<float> point(99, 99);
        CoordParser::ParseXYString(c.text, &origin, &point);
        EXPECT_EQ(origin, c.origin) << '"' << c.text << '"';
        EXPECT_EQ(point, c.point) << '"' << c.text << '"';
        CoordParser::ParseXYString(c.text, nullptr, nullptr);
    }
}

TEST(CoordParserTest, PlacementStringWritesOnlyOriginAndTermZero)
{
    RectPlacement p;
    p.SetPosition(7, 7, e_ValueTerm::Term1);
    p.SetCenter(0.5f, 0.5f);
    CoordParser::ParseXYString("right 20,bottom 10", p);
    EXPECT_EQ(p.GetPositionOrigin(), RelPosOrigin(e_RelPos::Right, e_RelPos::Bottom));
    EXPECT_EQ(p.GetPositionTerm(e_ValueTerm::Term0), PointT<float>(20, 10));
    EXPECT_EQ(p.GetPositionTerm(e_ValueTerm::Term1), PointT<float>(7, 7));
    EXPECT_EQ(p.GetCenter(), PointT<float>(0.5f, 0.5f));
}

TEST(CoordParserTest, RelativePoints)
{
    struct Case {
        std::string text;
        PointT<float> point;
    };
    const Case cases[] = {
        {"center", {0.5f, 0.5f}},     {"right,bottom", {1, 1}},  {"0.25,0.75", {0.25f, 0.75f}},
        {"right -0.1", {0.9f, 0.9f}}, {"center,bottom", {0.5f, 1}}, {"left,top", {0, 0}},
    };
    for (const Case & c : cases) {
        PointT<float> point;
        EXPECT_TRUE(CoordParser::ParseSTString(c.text, point)) << c.text;
        EXPECT_FLOAT_EQ(point.x, c.point.x) << c.text;
        EXPECT_FLOAT_EQ(point.y, c.point.y) << c.text;
    }
    PointT<float> point(3, 3);
    EXPECT_FALSE(CoordParser::ParseSTString("", point));
    EXPECT_EQ(point, PointT<float>(0, 0));
}

TEST(CoordParserTest, Scales)
{
    struct Case {
        std::string text;
        PointT<float> scale;
    };
    const Case cases[] = {{"1.5", {1.5f, 1.5f}}, {"x", {1, 1}}, {"", {1, 1}}, {"2,0.5", {2, 0.5f}}, {"2,y", {2, 1}}};
    for (const Case & c : cases) {
        PointT<float> scale;
        CoordParser::ParseScaleString(c.text, scale);
        EXPECT_EQ(scale, c.scale) << '"' << c.text << '"';
    }
}

TEST(CoordParserTest, Ranges)
{
    struct Case {
        std::string text;
        float minimum;
        float maximum;
    };
    const float d = 7.5f;
    const Case cases[] = {{"2-4", 2, 4}, {"3", 3, 3}, {"", d, d}, {"-2", d, 2}, {"5-1", 5, 1},
                          {"1-2-3", 1, 2}, {"a-b", d, d}, {" 1.5 - 2.5 ", 1.5f, 2.5f}};
    for (const Case & c : cases) {
        float minimum = 0;
        float maximum = 0;
        CoordParser::ParseRange(c.text, d, &minimum, &maximum);
        EXPECT_EQ(minimum, c.minimum) << '"' << c.text << '"';
        EXPECT_EQ(maximum, c.maximum) << '"' << c.text << '"';
    }
    float only = 0;
    CoordParser::ParseRange("2-4", d, nullptr, &only);
    EXPECT_EQ(only, 4.0f);
}

TEST(CoordParserTest, RandomRangeFollowsTheEngineGenerator)
{
    Random::Seed(1);
    // The Windows C library sequence from seed 1 starts 41, 18467.
    EXPECT_FLOAT_EQ(CoordParser::ParseRandomRange("10-20", 0), 10 + 10 * 41 / 32767.0f);
    EXPECT_FLOAT_EQ(RandomInRange(0, 32767), 18467);
    EXPECT_EQ(CoordParser::ParseRandomRange("3", 0), 3.0f);
    for (int i = 0; i < 200; ++i) {
        const float r = RandomInRange(-1, 1);
        EXPECT_GE(r, -1.0f);
        EXPECT_LE(r, 1.0f);
    }
}

} // namespace
} // namespace zyn
