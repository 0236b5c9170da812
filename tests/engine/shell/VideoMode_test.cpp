/*
 * Checks how video modes print, how a DesignVideoModes accepts modes against its bounds, and how
 * ParseResolutionsString turns range and fixed-mode text into a design. The cases fix which text
 * is read and what is kept or dropped when part of it does not read. ReadsFixedModes is checked to
 * answer whether a whole fixed-mode list reads.
 */
#include "engine/shell/VideoMode.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

TEST(VideoMode, DisplayStrings)
{
    // A mode prints as width, height and bits joined by x, a list joins them with a comma and a
    // space, and the default mode prints as zeros.
    EXPECT_EQ(VideoMode(1024, 768, 32).CreateDisplayString(), "1024x768x32");
    EXPECT_EQ(VideoMode::CreateDisplayString({VideoMode(800, 600, 16), VideoMode()}), "800x600x16, 0x0x0");
    EXPECT_TRUE(VideoMode().IsNull());
}

TEST(DesignVideoModes, RangesFixedModesAndEmptiness)
{
    // The bounds are given high before low and are put in order, 640 to 1920 wide and 480 to 1200
    // high, with both ends inside and a 16-bit mode accepted under 32 design bits.
    const DesignVideoModes ordered(1920, 640, 1200, 480, 32);
    EXPECT_TRUE(ordered.IsSupportedMode(VideoMode(640, 1200, 16)));
    EXPECT_FALSE(ordered.IsSupportedMode(VideoMode(639, 480, 32)));

    const DesignVideoModes none;
    EXPECT_FALSE(none.IsEmpty());
    EXPECT_TRUE(none.IsSupportedMode(VideoMode(0, 0, 32)));
    EXPECT_FALSE(none.IsSupportedMode(VideoMode(800, 600, 32)));

    const DesignVideoModes fixedOnly = ParseResolutionsString("", "", "800x600", 16);
    EXPECT_TRUE(fixedOnly.IsSupportedMode(VideoMode(800, 600, 32))) << "the bits of fixed modes are not compared";
}

struct ParseCase {
    const char * rangeX;
    const char * rangeY;
    const char * fixed;
    int minW, maxW, minH, maxH;
    unsigned bits;
    size_t fixedCount;
};

TEST(ParseResolutionsString, Cases)
{
    // Each row gives the texts and the bounds, bits and fixed-mode count they must yield; in
    // "x600, 1024-768, ,800 x 600, 0x5" only 1024-768 and 800 x 600 count, and the last row,
    // unlike the reversed one, keeps zero bounds and the given 24 bits.
    const ParseCase cases[] = {
        {"600x800", "600x900", "", 600, 800, 600, 900, 24, 0},
        {" 640 - 1920", "480-1200", "", 640, 1920, 480, 1200, 24, 0},
        // A pair is read whole or not at all.
        {" 640 - 1920", "480-1200 trailing", "", 0, 0, 0, 0, 24, 0},
        {"0x600", "480x1200", "", 0, 0, 0, 0, 24, 0},
        {"800", "480x1200", "800x600", 0, 0, 0, 0, 24, 1},
        {"", "480x1200", "x600, 1024-768, ,800 x 600, 0x5", 0, 0, 0, 0, 24, 2},
        // A reversed range without fixed modes gives the defaults, bits included.
        {"1280x640", "320x1024", "", 480, 1280, 320, 1024, 32, 0},
        {"1280x640", "320x1024", "1024x768", 1280, 640, 320, 1024, 24, 1},
        // The letter O for a zero, and a mode smaller than the smallest playable window.
        {"", "", "800x6OO, 1024x768", 0, 0, 0, 0, 24, 1},
        {"", "", "800x6, 319x600, 320x240", 0, 0, 0, 0, 24, 1},
        {"", "", "800x6", 0, 0, 0, 0, 24, 0},
    };
    for (const ParseCase & c : cases) {
        const DesignVideoModes design = ParseResolutionsString(c.rangeX, c.rangeY, c.fixed, 24);
        SCOPED_TRACE(std::string(c.rangeX) + " / " + c.rangeY + " / " + c.fixed);
        EXPECT_EQ(design.GetMinWidth(), c.minW);
        EXPECT_EQ(design.GetMaxWidth(), c.maxW);
        EXPECT_EQ(design.GetMinHeight(), c.minH);
        EXPECT_EQ(design.GetMaxHeight(), c.maxH);
        EXPECT_EQ(design.GetBitsPerPixel(), c.bits);
        EXPECT_EQ(design.GetFixedModes().size(), c.fixedCount);
    }
}

TEST(ParseResolutionsString, TheFixedModesThatAreLeftOutAreTheOnesThatDoNotRead)
{
    for (const char * text : {"", "800x600", "800x600, 1024-768", " 320x240 "}) {
        EXPECT_TRUE(ReadsFixedModes(text)) << text;
    }
    // A list fails when any one entry does not read, even where the parser keeps the others, as
    // with "800x600, 800x6".
    for (const char * text : {"800x6OO", "800x600, 800x6", "800x600,", "800", "800x600x32", "0x600"}) {
        EXPECT_FALSE(ReadsFixedModes(text)) << text;
    }
}

} // namespace
} // namespace zyn
