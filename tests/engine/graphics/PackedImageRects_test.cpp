/*
 * Tests the text form of packed image rectangles. A header holds the width, the height and a group
 * count, and each group holds an atlas index, a rectangle count and the rectangles. The tests
 * cover exact round trips, loose input, refusals with one shared message, growth by AddRect, and
 * the three-digit padding of atlas texture paths.
 */
#include "engine/graphics/sprites/AtlasLoader.h"
#include "engine/graphics/sprites/PackedImageRects.h"

#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

using test::ThrownMessage;

// Each text is written back byte for byte. This includes the zero-group form and extreme int
// values in a rectangle.
TEST(PackedImageRectsTest, TextFormsRoundTrip)
{
    const char * texts[] = {
        "300 200 0",
        "300 200 1 (0 2 (0 0 0 256 0 200 1)(256 0 0 44 200 400 1))",
        "10 10 2 (0 1 (0 0 0 1 0 1 0)) (3 2 (-5 -6 7 8 9 10 1)(1 2 3 4 5 6 0))",
        "-1 -2 1 (7 1 (2147483647 -2147483648 0 1 0 1 1))",
    };
    for (const char * text : texts) {
        const PackedImageRects rects(text);
        std::string written;
        rects.GetRectsString(written);
        EXPECT_EQ(written, text);
    }
}

TEST(PackedImageRectsTest, TheReaderAcceptsLooseFormsAndAppendsRepeatedAtlases)
{
    // A group for atlas 2 creates empty atlases 0 and 1 in front of it. GetAtlases reports the
    // first and last atlas that hold rectangles, here 2 and 2.
    const PackedImageRects sparse("10 10 1 (2 1 (0 0 5 9 1 4))");
    EXPECT_EQ(sparse.GetAtlasCount(), 3u);
    EXPECT_TRUE(sparse.GetRects(0).empty());
    ASSERT_EQ(sparse.GetRects(2).size(), 1u);
    const PackedImageRect & r = sparse.GetRects(2)[0];
    // The text gives fields 4 and 5 in swapped order against the struct: "5 9 1 4" fills the
    // struct as 5, 1, 9, 4. The missing seventh number leaves the flag true.
    EXPECT_EQ(r, (PackedImageRect{0, 0, 5, 1, 9, 4, true}));
    unsigned first = 9;
    unsigned last = 9;
    EXPECT_TRUE(sparse.GetAtlases(first, last));
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(last, 2u);

    // A second group naming atlas 0 appends to it rather than replacing it.
    const PackedImageRects repeated("10 10 2 (0 1 (0 0 0 1 0 1 0)) (0 1 (1 1 1 2 1 2 0))");
    ASSERT_EQ(repeated.GetAtlasCount(), 2u);
    EXPECT_EQ(repeated.GetRects(0).size(), 2u);
    EXPECT_EQ(repeated.GetRects(0)[1].x, 1);

    // Any whitespace separates tokens, including inside the parentheses.
    const PackedImageRects spaced(" 4\n5\t1 ( 0 1 ( 1 2 3 4 5 6 ) ) ");
    EXPECT_EQ(spaced.GetImageWidth(), 4);
    EXPECT_EQ(spaced.GetImageHeight(), 5);
    ASSERT_EQ(spaced.GetRects(0).size(), 1u);
    EXPECT_TRUE(spaced.GetRects(0)[0].flag);

    const PackedImageRects empty("");
    EXPECT_EQ(empty.GetAtlasCount(), 0u);
    EXPECT_FALSE(empty.GetAtlases(first, last));
}

// The list covers a wrong bracket, an unclosed group, a non-number, a group count that disagrees
// with the header, a flag above 1, negatives in count or index fields, atlas indices of 4096 and
// above, and values too large to store.
TEST(PackedImageRectsTest, BrokenTextsAreRefused)
{
    const char * texts[] = {
        "10 10 1 (0 1 (0 0 0 1 0 1 1]",
        "10 10 1 [0 1 (0 0 0 1 0 1 1))",
        "10 10 1 (0 1 (0 0 0 1 0 1 1)",
        "10 10 1 (0 1 (0 0 0 x 0 1 1))",
        "10 10 2 (0 1 (0 0 0 1 0 1 1))",
        "10 10 1 (0 1 (0 0 0 1 0 1 2))",
        // Negative numbers in unsigned fields, and indices nobody packs.
        "10 10 -1",
        "10 10 1 (-1 1 (0 0 0 1 0 1 1))",
        "10 10 1 (0 -1 (0 0 0 1 0 1 1))",
        "10 10 1 (4096 1 (0 0 0 1 0 1 1))",
        "10 10 1 (4294967295 1 (0 0 0 1 0 1 1))",
        "10 10 99999999 (0 0)",
        "10 10 1 (0 1 (0 0 0 99999999999 0 1 1))",
    };
    for (const char * text : texts) {
        EXPECT_EQ(ThrownMessage([&] { PackedImageRects rects(text); }), "Invalid PackedImageRects string.") << text;
    }
    // 4095 is accepted, with zero rectangles, as the highest atlas index.
    EXPECT_NO_THROW(PackedImageRects("10 10 1 (4095 0 )"));
}

TEST(PackedImageRectsTest, AddRectGrowsTheAtlasesAndEmptyOnesAreNotWritten)
{
    PackedImageRects rects(300, 200);
    std::string written;
    rects.GetRectsString(written);
    EXPECT_EQ(written, "300 200 0");
    // Adding to atlas 2 grows the list to three atlases.
    rects.AddRect(2, PackedImageRect{1, 2, 3, 4, 5, 6, false});
    EXPECT_EQ(rects.GetAtlasCount(), 3u);
    rects.GetRectsString(written);
    // Empty atlases 0 and 1 are left out, so the header counts only the one group written. The
    // struct's 4 and 5 come out swapped, as when reading.
    EXPECT_EQ(written, "300 200 1 (2 1 (1 2 3 5 4 6 0))");
    const PackedImageRects back(written);
    EXPECT_EQ(back.GetRects(2), rects.GetRects(2));
}

// Makes the protected static MakeAtlasTexturePath reachable. LoadAtlas is never used here.
class PathMaker : public AtlasLoader {
public:
    void LoadAtlas(int, int, RefCounterPtr<Texture> &, RefCounterPtr<Image> *) const override {}
    using AtlasLoader::MakeAtlasTexturePath;
};

// The index is padded with zeros to three digits, and longer numbers are kept whole.
TEST(PackedImageRectsTest, AtlasPathsPadTheirNumberToThreeDigits)
{
    EXPECT_EQ(PathMaker::MakeAtlasTexturePath("x", 0), "x000");
    EXPECT_EQ(PathMaker::MakeAtlasTexturePath("gfx/hall/atlas", 7), "gfx/hall/atlas007");
    EXPECT_EQ(PathMaker::MakeAtlasTexturePath("gfx/hall/atlas", 1234), "gfx/hall/atlas1234");
}

} // namespace
} // namespace zyn
