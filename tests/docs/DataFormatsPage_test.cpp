// The data formats page, docs/data-formats.md, through the engine's readers: its font
// description, sprite atlas, packed-picture index and screen animations read as it says.
#include "engine/graphics/fonts/BitmapFontDescription.h"
#include "engine/graphics/sprites/PackedImageRects.h"
#include "engine/graphics/sprites/SpriteAtlas.h"
#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/XmlNode.h"
#include "engine/tobjects/AtlasDataReader.h"

#include "support/DocsPage.h"
#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using test::DocsPage;

// Every test here reads this one page. Each DocsPage call reads it again rather than sharing one
// copy.
const char c_Page[] = "data-formats.md";

// The page's XML example whose text holds the root element given.
std::string XmlExample(const std::string & root)
{
    // Matches the root only as the literal text "<root>", so a root element written with
    // attributes would not be found.
    for (const std::string & block : DocsPage(c_Page).Blocks("xml")) {
        if (block.find("<" + root + ">") != std::string::npos) {
            return block;
        }
    }
    // The failure is nonfatal: the caller goes on with an empty text, and its own checks fail
    // after this one.
    ADD_FAILURE() << "no example of " << root;
    return std::string();
}

TEST(DataFormatsPageTest, TheFontDescriptionReadsAndAMistakeIsNamedByItsLine)
{
    // The page has exactly one text block, the bitmap font description. Its characters are A, B
    // and space, in that order.
    const std::vector<std::string> blocks = DocsPage(c_Page).Blocks("text");
    ASSERT_EQ(blocks.size(), 1u);
    // The second argument is the name that every mistake message starts with.
    const BitmapFontDescription description(blocks[0], "gfx/fonts/Main.txt");
    ASSERT_TRUE(description.IsRead());
    EXPECT_TRUE(description.GetMistakes().empty());
    const std::vector<impl::BitmapChar> & chars = description.GetChars();
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[1].code, u'B');
    EXPECT_EQ(chars[1].advance, 12);
    EXPECT_EQ(chars[1].rect, RectT<int>(12, 0, 24, 16));
    EXPECT_EQ(chars[2].code, u' ');
    EXPECT_EQ(chars[2].advance, 6);

    // A width that is not a number costs its character, named with the line as the page says.
    std::string broken = blocks[0];
    // Replaces only the two characters "12" of the first "12, 6", which is B's width in the
    // WidthList. The line becomes "xx, 6". If the text were absent, find would give npos and
    // replace would throw.
    broken.replace(broken.find("12, 6"), 2, "xx");
    const BitmapFontDescription mistaken(broken, "gfx/fonts/Main.txt");
    ASSERT_TRUE(mistaken.IsRead());
    // Only the broken character is dropped, so three characters become two.
    EXPECT_EQ(mistaken.GetChars().size(), 2u);
    ASSERT_EQ(mistaken.GetMistakes(),
              std::vector<std::string>{"gfx/fonts/Main.txt, line 2: WidthList of 'B' holds 'xx', which is not a whole "
                                       "number from 0 to 16384; the character is left out, as one that the font "
                                       "lacks."});
    // The page shows the line as the log writes it.
    const std::string page = DocsPage(c_Page).Text();
    // The page must quote the message as a line of its own that starts with "> ".
    EXPECT_NE(page.find("\n> " + mistaken.GetMistakes().front() + "\n"), std::string::npos);

    // One without the shape of a description names where reading stopped.
    const BitmapFontDescription shapeless(blocks[0].substr(0, blocks[0].find("Define OffsetList")), "gfx/fonts/Main.txt");
    EXPECT_FALSE(shapeless.IsRead());
    EXPECT_EQ(shapeless.GetFailure(), "there is no OffsetList");
}

TEST(DataFormatsPageTest, TheAtlasGivesItsPicturesByName)
{
    // The capture starts before parsing and checking, so any warning from the schema check is
    // counted.
    test::LogCapture log;
    const RefCounterPtr<XmlNode> root = test::ParseXml(XmlExample("TextureAtlas"), "icons_atlas.xml");
    CheckedXmlLoader::CheckPart(*root, EngineDataSchemas::SpriteAtlas(), "icons_atlas.xml");
    EXPECT_EQ(log.Count(e_LogRecord::Warning), 0u);
    const RefCounterPtr<SpriteAtlas> atlas = new SpriteAtlas(*root, "icons_atlas.xml");
    RectT<int> picture;
    RectT<int> untrimmed;
    // The picture rectangle is the trimmed part in the atlas; the untrimmed one adds the cut-away
    // border. For the star that border is 2 pixels on the left and right and 1 pixel above and
    // below.
    ASSERT_TRUE(atlas->GetSpriteRects("star", picture, untrimmed));
    EXPECT_EQ(picture, RectT<int>(32, 0, 60, 30));
    EXPECT_EQ(untrimmed, RectT<int>(30, -1, 62, 31));
    ASSERT_TRUE(atlas->GetSpriteRects("coin", picture, untrimmed));
    // The coin has no trimmed border, so both rectangles are the same.
    EXPECT_EQ(untrimmed, picture);
}

TEST(DataFormatsPageTest, ThePackedIndexPutsThePictureInItsAtlas)
{
    test::GameDataFolder data;
    data.Write("gfx_packed_PC/quads.xml", XmlExample("Packed"));
    // The atlas file only needs to exist. Without it the reader warns of a missing atlas, as the
    // next test shows.
    data.Write("gfx_packed_PC/sheet000.png", "the atlas picture");
    test::LogCapture log;
    const RefCounterPtr<impl::AtlasDataReader> index = new impl::AtlasDataReader(ResourceLocator("gfx_packed_PC/quads"));
    EXPECT_EQ(log.Count(e_LogRecord::Warning), 0u);
    std::string atlas;
    std::string rects;
    // The index gives the atlas name without the 000 of its file name, along with the
    // packed-rectangle text that PackedImageRects reads.
    ASSERT_TRUE(index->GetPackedData("gfx/menu/title", &atlas, &rects));
    EXPECT_EQ(atlas, "gfx_packed_PC/sheet");
    const RefCounterPtr<PackedImageRects> parts = new PackedImageRects(rects);
    ASSERT_EQ(parts->GetAtlasCount(), 1u);
    ASSERT_EQ(parts->GetRects(0).size(), 1u);
    const PackedImageRect & part = parts->GetRects(0)[0];
    EXPECT_EQ(part.x, 0);
    EXPECT_EQ(part.y, 0);
    EXPECT_EQ(RectT<int>(part.left, part.top, part.right, part.bottom), RectT<int>(4, 2, 24, 12));
}

// The page's words on an Image that cannot be drawn from its atlas: named with the index's
// file and the Image's line when the index is read.
TEST(DataFormatsPageTest, AnImageOfAMissingAtlasOrOfRectanglesCutShortIsNamed)
{
    struct Case {
        const char * what;
        std::string index;
        const char * warning;
    };
    const std::string example = XmlExample("Packed");
    std::string cut = example;
    // Keeps only "(0 0 4" of the example's rectangle list and drops its closing brackets, so the
    // list no longer reads.
    cut.replace(cut.find("(0 0 4 24 2 12 1))"), std::string("(0 0 4 24 2 12 1))").size(), "(0 0 4");
    // The first case keeps the example whole but writes no sheet000.png, so the atlas is missing.
    for (const Case & c : {Case{"a missing atlas", example,
                                "Image gfx/menu/title is packed into the atlas gfx_packed_PC/sheet000, which is "
                                "missing; the picture shows as a crossed placeholder."},
                           Case{"rectangles cut short", cut,
                                "Image gfx/menu/title has PackedRects that do not read as packed rectangles"}}) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh data folder and log capture, so no file or warning carries over
        // from the other case.
        test::GameDataFolder data;
        data.Write("gfx_packed_PC/quads.xml", c.index);
        test::LogCapture log;
        const RefCounterPtr<impl::AtlasDataReader> index =
            new impl::AtlasDataReader(ResourceLocator("gfx_packed_PC/quads"));
        const std::vector<std::string> warnings = log.Texts(e_LogRecord::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("quads.xml, line 3: " + std::string(c.warning)), std::string::npos) << warnings[0];
        // Both outputs are passed as null here, and only the answer is checked: a broken Image
        // keeps its entry.
        EXPECT_TRUE(index->GetPackedData("gfx/menu/title", nullptr, nullptr)) << "the entry stays";
    }
}

TEST(DataFormatsPageTest, TheAnimationsExampleHoldsOnlyKeysThatAreRead)
{
    test::LogCapture log;
    const RefCounterPtr<XmlNode> root = test::ParseXml(XmlExample("animations"), "animations.xml");
    // Comparing the texts with an empty list, instead of counting them, prints every unexpected
    // warning when the test fails. The checked part is named xml/animations.xml, as in the game
    // data.
    CheckedXmlLoader::CheckPart(*root, EngineDataSchemas::ScreenAnimations(), "xml/animations.xml");
    EXPECT_EQ(log.Texts(e_LogRecord::Warning), std::vector<std::string>());
}

} // namespace
} // namespace zyn
