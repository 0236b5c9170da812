/*
 * Table-driven tests pin down how CoordParser reads position, relative point, scale and range
 * strings, and what each parser leaves in its outputs when the text does not read. Each case
 * starts its outputs from sentinel values (such as 99) so that any value the parser fails to write
 * shows up as a mismatch. The last test seeds the engine generator and checks that the random
 * range draws from the same sequence as RandomInRange.
 */
#include "engine/graphics/view/CoordParser.h"
#include "engine/graphics/view/RandomInRange.h"
#include "engine/runtime/Random.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

using impl::CoordParser;

// The vertical flag picks the axis: "center" becomes CenterVertical or CenterHorizontal, and text
// without a keyword defaults to Top or Left. Keywords are case sensitive ("Right" fails). A
// trailing unit such as "px" or a lone sign fails. Stacked signs fold ("-+4" is -4), and exponents
// read ("3e2" is 300).
TEST(CoordParserTest, RelativePositionExpressions)
{
    struct Case {
        bool vertical;
        std::string text;
        bool read;
        e_RelPos origin;
        float value;
    };
    // A text that does not read whole gives what an empty one gives.
    const Case cases[] = {
        {false, "right 20", true, e_RelPos::Right, 20},
        {true, "center-15", true, e_RelPos::CenterVertical, -15},
        {false, "center-15", true, e_RelPos::CenterHorizontal, -15},
        {false, "35", true, e_RelPos::Left, 35},
        {true, "35", true, e_RelPos::Top, 35},
        {false, "abs -3.5", true, e_RelPos::Absolute, -3.5f},
        {false, "", true, e_RelPos::Left, 0},
        {true, "", true, e_RelPos::Top, 0},
        {false, "abs", true, e_RelPos::Absolute, 0},
        {true, "right", true, e_RelPos::Right, 0},
        {false, "\tbottom +7", true, e_RelPos::Bottom, 7},
        {false, "left -+4", true, e_RelPos::Left, -4},
        {false, "Right 10", false, e_RelPos::Left, 0},
        {true, "top abc", false, e_RelPos::Top, 0},
        {false, "top x", false, e_RelPos::Left, 0},
        {false, "left -", false, e_RelPos::Left, 0},
        {false, "0; 0", false, e_RelPos::Left, 0},
        {false, "left 10px", false, e_RelPos::Left, 0},
        {false, "3e2", true, e_RelPos::Left, 300},
    };
    for (const Case & c : cases) {
        // CenterVertical and 99 are never the expected result for a failed text, so a parser that
        // skips writing on failure is caught.
        e_RelPos origin = e_RelPos::CenterVertical;
        float value = 99;
        EXPECT_EQ(CoordParser::ParseRelPosString(c.vertical, c.text, origin, value), c.read) << '"' << c.text << '"';
        EXPECT_EQ(origin, c.origin) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(CoordParserTest, PlacementStrings)
{
    struct Case {
        std::string text;
        bool read;
        RelPosOrigin origin;
        PointT<float> point;
    };
    // A single term fills both axes ("40" gives 40,40 and "abs" gives Absolute twice). A failed
    // text resets both axes to Left/Top at 0,0, as empty text does.
    const Case cases[] = {
        {"right 20,bottom 10", true, {e_RelPos::Right, e_RelPos::Bottom}, {20, 10}},
        {"center,top 5", true, {e_RelPos::CenterHorizontal, e_RelPos::Top}, {0, 5}},
        {"center", true, {e_RelPos::CenterHorizontal, e_RelPos::CenterVertical}, {0, 0}},
        {"40", true, {e_RelPos::Left, e_RelPos::Top}, {40, 40}},
        {"", true, {e_RelPos::Left, e_RelPos::Top}, {0, 0}},
        {"abs", true, {e_RelPos::Absolute, e_RelPos::Absolute}, {0, 0}},
        {" right -5 , center+3 ", true, {e_RelPos::Right, e_RelPos::CenterVertical}, {-5, 3}},
        {"1,2,3", false, {e_RelPos::Left, e_RelPos::Top}, {0, 0}},
        {"left 10, top abc", false, {e_RelPos::Left, e_RelPos::Top}, {0, 0}},
        {"0; 0", false, {e_RelPos::Left, e_RelPos::Top}, {0, 0}},
    };
    for (const Case & c : cases) {
        RelPosOrigin origin;
        PointT<float> point(99, 99);
        EXPECT_EQ(CoordParser::ParseXYString(c.text, &origin, &point), c.read) << '"' << c.text << '"';
        EXPECT_EQ(origin, c.origin) << '"' << c.text << '"';
        EXPECT_EQ(point, c.point) << '"' << c.text << '"';
        // Null outputs are passed only to run that path; the result is ignored.
        CoordParser::ParseXYString(c.text, nullptr, nullptr);
    }
}

// The RectPlacement overload must touch only the origin and the Term0 position, so Term1 and the
// center are preset and checked unchanged afterwards.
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
    // Points are fractions of the area. A single term also serves both axes, so "right -0.1" gives
    // 1 - 0.1 = 0.9 on x and on y.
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
    // A failed text leaves the point at 0,0, not at its preset 3,3.
    for (const char * text : {"", "centre", "0.5, 0.5, 0.5", "0.5 half"}) {
        PointT<float> point(3, 3);
        EXPECT_FALSE(CoordParser::ParseSTString(text, point)) << text;
        EXPECT_EQ(point, PointT<float>(0, 0)) << text;
    }
}

TEST(CoordParserTest, Scales)
{
    struct Case {
        std::string text;
        PointT<float> scale;
    };
    // Any text holding 'x' or 'y' returns false; a failed or empty text gives the scale 1,1.
    const Case cases[] = {{"1.5", {1.5f, 1.5f}}, {"x", {1, 1}}, {"", {1, 1}}, {"2,0.5", {2, 0.5f}}, {"2,y", {1, 1}}};
    for (const Case & c : cases) {
        PointT<float> scale;
        EXPECT_EQ(CoordParser::ParseScaleString(c.text, scale), c.text.find_first_of("xy") == std::string::npos)
            << c.text;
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
    // Any text that does not read, such as a lone "-2", three parts or a unit suffix, puts the
    // default 7.5 in both bounds. A reversed range like "5-1" is kept as written.
    const Case cases[] = {{"2-4", 2, 4}, {"3", 3, 3}, {"", d, d}, {"-2", d, d}, {"5-1", 5, 1},
                          {"1-2-3", d, d}, {"a-b", d, d}, {" 1.5 - 2.5 ", 1.5f, 2.5f}, {"2-4s", d, d}};
    for (const Case & c : cases) {
        float minimum = 0;
        float maximum = 0;
        const bool read = CoordParser::ParseRange(c.text, d, &minimum, &maximum);
        // Empty text returns true with the defaults, so success is only inferred from a changed
        // minimum for non-empty texts.
        EXPECT_EQ(read, c.text.empty() || minimum != d) << '"' << c.text << '"';
        EXPECT_EQ(minimum, c.minimum) << '"' << c.text << '"';
        EXPECT_EQ(maximum, c.maximum) << '"' << c.text << '"';
    }
    float only = 0;
    // A null minimum is allowed; the maximum is still written.
    CoordParser::ParseRange("2-4", d, nullptr, &only);
    EXPECT_EQ(only, 4.0f);
}

TEST(CoordParserTest, RandomRangeFollowsTheEngineGenerator)
{
    Random::Seed(1);
    // The Windows C library sequence from seed 1 starts 41, 18467.
    EXPECT_FLOAT_EQ(CoordParser::ParseRandomRange("10-20", 0), 10 + 10 * 41 / 32767.0f);
    EXPECT_FLOAT_EQ(RandomInRange(0, 32767), 18467);
    // A single number comes back as it is, without scaling into a range.
    EXPECT_EQ(CoordParser::ParseRandomRange("3", 0), 3.0f);
    for (int i = 0; i < 200; ++i) {
        // The bounds are inclusive: every draw in [-1, 1] passes.
        const float r = RandomInRange(-1, 1);
        EXPECT_GE(r, -1.0f);
        EXPECT_LE(r, 1.0f);
    }
}

} // namespace
} // namespace zyn
