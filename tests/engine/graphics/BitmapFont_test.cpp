/*
 * Tests bitmap fonts, from the text description through to drawing. BitmapFontDescription parses
 * Define sections into BitmapChar records; CharList must come first, and the other lists follow in
 * any order. It reports either a failure with its line or per-character mistakes, in which case
 * those characters are left out. ParseFontSpec splits a font spec into a name and a colour.
 * BitmapFontImpl repacks a character picture into one or more textures. The fixture's manager
 * resolves font names to paths, shares loaded data between fonts of the same name, and hands out
 * BitmapFont objects whose drawers measure, convert and render strings. The placeholder test uses
 * its own renderer setup and reads back the presented pixels.
 */
#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/fonts/BitmapFontDescription.h"
#include "engine/graphics/fonts/BitmapFontDrawer.h"
#include "engine/graphics/fonts/BitmapFontImpl.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/DataMistakes.h"

#include "support/DXTestSetup.h"
#include "support/DataTree.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include "FontFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using test::ThrownMessage;

// Lists for three characters: advances 10, 9 and 5; rectangles as (x, y, width, height); and
// offsets as (dx, dy). Tests append them after a three-character CharList.
const std::string c_Lists = "Define WidthList ( 10, 9, 5 )\n"
                            "Define RectList ( (0,0,10,16), (10,0,9,16), (19,0,5,16) )\n"
                            "Define OffsetList ( (0,0), (1,2), (0,0) )\n";

TEST(BitmapFontDescriptionTest, TheGrammarReadsListsInAnyOrder)
{
    // Words outside Define sections, and a Define of an unknown name, are skipped. Commas in
    // CharList are optional, and a quoted ')' is a character, not the end of the list.
    const std::string text = "comment words (\n Define CharList ( 'A', 'B' ')' ) ignored\n"
                             "Define Unknown ( 1 2 3 )\n"
                             "Define OffsetList ( (0,0), (1,2), (0,0) )\n"
                             "Define WidthList(1,1,1)\n"
                             "Define RectList ( (0,0,10,16), (10,0,9,16), (19,0,5,16), (99,99,1,1) )\n"
                             "Define WidthList ( 10 , 9 ,5 )";
    // The second argument is the file name that mistakes begin with.
    const BitmapFontDescription description(text, "f.txt");
    ASSERT_TRUE(description.IsRead()) << description.GetFailure();
    const std::vector<impl::BitmapChar> & chars = description.GetChars();
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].code, u'A');
    EXPECT_EQ(chars[2].code, u')');
    // 9 comes from the last WidthList, which replaces the earlier (1,1,1).
    EXPECT_EQ(chars[1].advance, 9);
    // (10,0,9,16) becomes right 10 + 9 = 19 and bottom 0 + 16 = 16.
    EXPECT_EQ(chars[1].rect, RectT<int>(10, 0, 19, 16));
    EXPECT_EQ(chars[1].offset, PointT<float>(1, 2));
    EXPECT_EQ(chars[2].imageIndex, 0);
    EXPECT_EQ(description.GetRectLines(), (std::vector<int>{6, 6, 6}));
    // A group beyond the characters is not read, and said so; the earlier WidthList, replaced,
    // says nothing.
    EXPECT_EQ(description.GetMistakes(),
              std::vector<std::string>{"f.txt, line 6: RectList holds 4 entries for the 3 characters of CharList; "
                                       "those beyond are not read."});

    // ''' quotes a quote and ' ' quotes a space. A quoted multi-byte UTF-8 sequence gives one
    // 16-bit code.
    const BitmapFontDescription quoted("Define CharList ( ''' ' ' '\xC3\xA9' )" + c_Lists, "f.txt");
    ASSERT_EQ(quoted.GetChars().size(), 3u);
    EXPECT_EQ(quoted.GetChars()[0].code, u'\'');
    EXPECT_EQ(quoted.GetChars()[1].code, u' ');
    EXPECT_EQ(quoted.GetChars()[2].code, u'\u00E9');
    EXPECT_TRUE(quoted.GetMistakes().empty());
}

// A description without the shape of one does not read: the line where reading stopped and why.
TEST(BitmapFontDescriptionTest, AShapelessDescriptionFailsWithItsLine)
{
    const std::string charList = "Define CharList ( 'A' 'B' ' ' )\n";
    const std::string rectsOn = c_Lists.substr(c_Lists.find("Define Rect"));
    const std::string notAList = " is not a list in brackets \"( )\"";
    const std::string notAChar = "CharList holds a quote that is not one character of up to 16 bits";
    // The first section is the word after the first Define, wherever it stands. So a bare CharList
    // before it is skipped, and the failure lands on the line where that Define is.
    const struct {
        std::string text;
        int line;
        std::string failure;
    } cases[] = {
        {"", 1, "there is no Define CharList"},
        {"CharList ( 'A' )\n" + c_Lists, 2, "the first section is 'WidthList', not CharList"},
        {"Define WidthList ( 1 ) " + charList + c_Lists, 1, "the first section is 'WidthList', not CharList"},
        {charList + "Define WidthList ( 10, 9, 5 )\nDefine RectList ( (0,0,1,1), (0,0,1,1), (0,0,1,1) )", 3,
         "there is no OffsetList"},
        {"Define CharList ( )" + c_Lists, 1, "CharList holds no character"},
        {"Define CharList\n ( 'A' 'AB' )" + c_Lists, 2, notAChar},
        {"Define CharList ( '\xF0\x9F\x98\x80' )" + c_Lists, 1, notAChar},
        {"Define CharList ( 'A' \n", 2, "CharList has no closing \")\""},
        // A list that the next section or the text's end comes into.
        {charList + "Define WidthList ( 10, 9, 5\n" + rectsOn, 3, "WidthList" + notAList},
        {charList + c_Lists + "Define RectList ( (0,0,1,1), (0,0,1,1)", 5, "RectList" + notAList},
        {charList + "Define WidthList 10, 9, 5\n" + rectsOn, 2, "WidthList" + notAList},
        // One advance for each character, neither more nor fewer.
        {charList + "Define WidthList ( 10, 9 )\n" + rectsOn, 2, "WidthList holds 2 entries for the 3 characters of CharList"},
        {charList + "\nDefine WidthList ( 10, 9, 5, 4 )\n" + rectsOn, 3,
         "WidthList holds 4 entries for the 3 characters of CharList"},
    };
    for (const auto & c : cases) {
        const BitmapFontDescription description(c.text, "f.txt");
        EXPECT_FALSE(description.IsRead()) << c.text;
        EXPECT_EQ(description.GetFailLine(), c.line) << c.text;
        EXPECT_EQ(description.GetFailure(), c.failure) << c.text;
    }
}

// A number that does not read as its row says, or a list of more or fewer entries than the
// characters, costs the characters that it concerns: each mistake is named once with its line
// and what is used, and the others are read.
TEST(BitmapFontDescriptionTest, ANumberOutsideItsRowLeavesItsCharacterOut)
{
    const std::string charList = "Define CharList ( 'A' 'B' ' ' )\n";
    const std::string widths = "Define WidthList ( 10, 9, 5 )\n";
    const std::string rects = "Define RectList ( (0,0,10,16), (10,0,9,16), (19,0,5,16) )\n";
    const std::string offsets = "Define OffsetList ( (0,0), (1,2), (0,0) )\n";
    const std::string leftOut = "; the character is left out, as one that the font lacks.";
    const std::string width = "which is not a whole number from 0 to 16384" + leftOut;
    const std::string rect = "which is not (x,y,width,height), each a whole number from 0 to 16384" + leftOut;
    const std::string offset = "which is not (dx,dy), each a whole number from -16384 to 16384" + leftOut;
    const struct {
        std::string lists;
        const char * kept;
        std::string mistake;
    } cases[] = {
        {"Define WidthList ( 10, x, 5 )\n" + rects + offsets, "A ", "f.txt, line 2: WidthList of 'B' holds 'x', " + width},
        {"Define WidthList ( 10, 0x10, 5 )\n" + rects + offsets, "A ",
         "f.txt, line 2: WidthList of 'B' holds '0x10', " + width},
        {"Define WidthList ( -1, 9, 5 )\n" + rects + offsets, "B ", "f.txt, line 2: WidthList of 'A' holds '-1', " + width},
        {"Define WidthList ( 10, 9,\n16385 )\n" + rects + offsets, "AB",
         "f.txt, line 3: WidthList of ' ' holds '16385', " + width},
        {widths + "Define RectList ( (0,0,10,16), (10,0,9), (19,0,5,16) )\n" + offsets, "A ",
         "f.txt, line 3: RectList of 'B' holds '(10,0,9)', " + rect},
        {widths + "Define RectList ( (0,0,10,16), (10,0,9.5,16), (19,0,5,16) )\n" + offsets, "A ",
         "f.txt, line 3: RectList of 'B' holds '(10,0,9.5,16)', " + rect},
        {widths + "Define RectList ( (0,0,10,16), (10,0,-9,16), (19,0,5,16) )\n" + offsets, "A ",
         "f.txt, line 3: RectList of 'B' holds '(10,0,-9,16)', " + rect},
        {widths + rects + "Define OffsetList ( (0,0), (1,-16385), (0,0) )\n", "A ",
         "f.txt, line 4: OffsetList of 'B' holds '(1,-16385)', " + offset},
        {widths + rects + "Define OffsetList ( (0,0), (1,2), 0 )\n", "AB", "f.txt, line 4: OffsetList of ' ' holds '0', " + offset},
        // The rows' bounds themselves are read.
        {"Define WidthList ( 16384, 0, 5 )\n" + rects + "Define OffsetList ( (-16384,16384), (1,2), (0,0) )\n", "AB ",
         ""},
    };
    for (const auto & c : cases) {
        const BitmapFontDescription description(charList + c.lists, "f.txt");
        ASSERT_TRUE(description.IsRead()) << c.lists;
        std::string kept;
        for (const impl::BitmapChar & ch : description.GetChars()) {
            // Every code in these cases is ASCII, so the cast to char loses nothing.
            kept += static_cast<char>(ch.code);
        }
        EXPECT_EQ(kept, c.kept) << c.lists;
        EXPECT_EQ(description.GetMistakes(),
                  c.mistake.empty() ? std::vector<std::string>() : std::vector<std::string>{c.mistake})
            << c.lists;
        // Each dropped character is also listed in GetLeftOut.
        EXPECT_EQ(description.GetLeftOut().size(), 3 - kept.size()) << c.lists;
    }
    // A control character is named by its code, which keeps the log's line one line.
    const BitmapFontDescription tab("Define CharList ( '\t' )\nDefine WidthList ( x )"
                                    " Define RectList ( (0,0,1,1) ) Define OffsetList ( (0,0) )",
                                    "f.txt");
    // A tab is named by its code, U+0009, rather than quoted.
    EXPECT_EQ(tab.GetMistakes(), std::vector<std::string>{"f.txt, line 2: WidthList of U+0009 holds 'x', " + width});
}

TEST(BitmapFontDescriptionTest, FontSpecsGiveANameAndAColour)
{
    struct Case {
        const char * spec;
        const char * name;
        Color color;
    };
    // After the comma comes RRGGBB or RRGGBBAA, with alpha 255 when absent. A spec with no
    // readable colour gives white. Spaces around the name are trimmed, and a third part is
    // ignored.
    const Case cases[] = {
        {"Menu", "Menu", Color::White()},
        {"Menu , FF0000", "Menu", Color(255, 0, 0, 255)},
        {"Menu,00FF0080", "Menu", Color(0, 255, 0, 128)},
        {"Menu,xyz", "Menu", Color::White()},
        {"Menu,FF0000,extra", "Menu", Color(255, 0, 0, 255)},
    };
    for (const Case & c : cases) {
        std::string name;
        Color color;
        ParseFontSpec(c.spec, name, color);
        EXPECT_EQ(name, c.name) << c.spec;
        EXPECT_EQ(color, c.color) << c.spec;
    }
}

// MakeData builds BitmapFontImpl directly from characters and a one-colour picture, without a
// description file.
class BitmapFontTest : public test::FontFixture {
protected:
    // A font of the given characters (code, advance, rectangle) over a picture.
    std::unique_ptr<impl::BitmapFontImpl> MakeData(std::vector<impl::BitmapChar> chars, int width, int height)
    {
        RefCounterPtr<Image> picture = test::MakeFilled(width, height, Color::White());
        return std::make_unique<impl::BitmapFontImpl>(*m_Setup.renderer, "test/font", std::move(chars), *picture);
    }

    static impl::BitmapChar Char(char16_t code, int advance, const RectT<int> & rect)
    {
        impl::BitmapChar c;
        c.code = code;
        c.imageIndex = 0;
        c.advance = advance;
        c.rect = rect;
        return c;
    }
};

TEST_F(BitmapFontTest, FontsOfOneNameShareTheirDataWithTheirOwnColours)
{
    test::WriteFixedFont(m_Data, "gfx/project/fonts/Menu", "AB");
    RefCounterPtr<BitmapFont> plain;
    RefCounterPtr<BitmapFont> red;
    m_Fonts.GetFont("Menu", plain);
    m_Fonts.GetFont("Menu , FF0000", red);
    // Two BitmapFont objects with their own colours share one font id. The fixture's own font has
    // another.
    EXPECT_NE(plain, red);
    EXPECT_EQ(plain->GetFontId(), red->GetFontId());
    EXPECT_NE(plain->GetFontId(), m_pFont->GetFontId());
    EXPECT_EQ(plain->GetColor(), Color::White());
    EXPECT_EQ(red->GetColor(), Color(255, 0, 0, 255));
    EXPECT_EQ(plain->GetFontName(), "gfx/project/fonts/Menu");
    RefCounterPtr<BitmapFontDrawer> drawer;
    red->CreateFontDrawer(PointT<float>(), drawer);
    EXPECT_EQ(drawer->GetColor(), Color(255, 0, 0, 255));
    EXPECT_EQ(drawer->GetSprites().front()->GetColor(), Color(255, 0, 0, 255));

    impl::BitmapFontImplManager & manager = m_Fonts.GetImplManager();
    // Two sets of data are loaded: the fixture's font and Menu.
    EXPECT_EQ(manager.GetLoadedCount(), 2u);
    plain.Reset();
    m_Fonts.ClearCache();
    // Clearing the cache while red and its drawer still hold Menu keeps Menu's data loaded.
    EXPECT_EQ(manager.GetLoadedCount(), 2u);
    drawer.Reset();
    red.Reset();
    m_Fonts.ClearCache();
    // Only once plain, red and red's drawer are all released does clearing the cache unload Menu's
    // data, leaving the fixture's font.
    EXPECT_EQ(manager.GetLoadedCount(), 1u);
}

TEST_F(BitmapFontTest, NamesResolveThroughTheFontFoldersAndTheLanguageSubstitution)
{
    // Only the framework folder holds Menu, so the name resolves there.
    test::WriteFixedFont(m_Data, "gfx/framework/fonts/Menu", "F");
    RefCounterPtr<BitmapFont> font;
    m_Fonts.GetFont("Menu", font);
    EXPECT_EQ(font->GetFontName(), "gfx/framework/fonts/Menu");

    // Maps the language id RU to a subfolder name used when resolving fonts.
    m_Data.Write("xml/framework.xml",
                 "<framework><FontSubstitution><RU>cyrillic</RU></FontSubstitution></framework>");
    // Clears the loader's cache so the framework.xml just written is read.
    ResourceLoader::Instance().ClearCache();
    ResourceLoader::Instance().SetLanguageId("RU");
    // No project font exists under the substituted folder yet, so the framework path still wins.
    EXPECT_EQ(impl::BitmapFontImplManager::ResolveFontPath("Menu"), "gfx/framework/fonts/Menu");
    test::WriteFixedFont(m_Data, "gfx/project/fonts/cyrillic/Menu", "C");
    // Once the substituted project font exists, it is chosen.
    EXPECT_EQ(impl::BitmapFontImplManager::ResolveFontPath("Menu"), "gfx/project/fonts/cyrillic/Menu");
    // A name that is already a path resolves to itself.
    EXPECT_EQ(impl::BitmapFontImplManager::ResolveFontPath("gfx/fonts/Fixed"), "gfx/fonts/Fixed");

    EXPECT_EQ(ThrownMessage([&] { m_Fonts.GetFont("Nothing", font); }), "Bitmap font does not exist: Nothing.");
    // A picture without a description: the message names the .txt file it looked for.
    m_Data.Write("gfx/project/fonts/Lonely.bmp", test::BmpBytes(*test::MakeFilled(2, 2, Color::White())));
    EXPECT_EQ(ThrownMessage([&] { m_Fonts.GetFont("Lonely", font); }),
              "Bitmap font txt file does not exist: gfx/project/fonts/Lonely.txt.");
}

// A description without the shape of one fails with the font's path and the read position
// where it stopped (-1 at the end of the text); the log names its file, line and reason.
TEST_F(BitmapFontTest, BrokenFontsFailWithTheReadPositionAndLogTheirLine)
{
    const std::string charList = "Define CharList ( 'A' 'B' ' ' )\n";
    const std::string rects = "Define RectList ( (0,0,10,16), (10,0,9,16), (19,0,5,16) )\n";
    const std::string offsets = "Define OffsetList ( (0,0), (1,2), (0,0) )\n";
    const std::string chars = " entries for the 3 characters of CharList.";
    // Gives the read position just past word in text, as a decimal string.
    const auto after = [](const std::string & text, const std::string & word) {
        return std::to_string(text.find(word) + word.size());
    };
    const std::string noCharList = "Define Chars ( 'A' 'B' ' ' )\n" + c_Lists;
    const std::string widthsFirst = "Define WidthList ( 10, 9, 5 )\n" + charList + rects + offsets;
    const std::string longer = charList + "Define WidthList ( 10, 9, 5, 4 )\n" + rects + offsets;
    const std::string shorter = charList + rects + "Define WidthList ( 10, 9 )\n" + offsets;
    const struct {
        const char * name;
        std::string text;
        std::string position;
        std::string logged;
    } cases[] = {
        {"no CharList first", noCharList, after(noCharList, "Chars"), "line 1: the first section is 'Chars', not CharList."},
        {"widths first", widthsFirst, after(widthsFirst, "WidthList"),
         "line 1: the first section is 'WidthList', not CharList."},
        {"no OffsetList", charList + "Define WidthList ( 10, 9, 5 )\n" + rects, "-1", "line 4: there is no OffsetList."},
        {"a width more", longer, after(longer, "5, 4 )"), "line 2: WidthList holds 4" + chars},
        {"a width fewer", shorter, after(shorter, "10, 9 )"), "line 3: WidthList holds 2" + chars},
    };
    // A picture is present, so every failure comes from the description text.
    m_Data.Write("gfx/fonts/Broken_.bmp", test::BmpBytes(*test::MakeFilled(10, 10, Color::White())));
    const std::size_t loaded = m_Fonts.GetImplManager().GetLoadedCount();
    for (const auto & c : cases) {
        m_Data.Write("gfx/fonts/Broken.txt", c.text);
        // Mistakes are named once, so this is forgotten before each case to let every case log its
        // own warning.
        DataMistakes::Forget();
        RefCounterPtr<BitmapFont> font;
        test::LogCapture log;
        EXPECT_EQ(ThrownMessage([&] { m_Fonts.GetFont("gfx/fonts/Broken", font); }),
                  "Invalid bitmap font txt file: gfx/fonts/Broken. Failed at position: " + c.position + ".")
            << c.name;
        EXPECT_EQ(log.Texts(e_LogRecord::Warning), std::vector<std::string>{"gfx/fonts/Broken.txt, " + c.logged})
            << c.name;
        // A failed load adds no loaded font data.
        EXPECT_EQ(m_Fonts.GetImplManager().GetLoadedCount(), loaded) << c.name;
    }
}

TEST_F(BitmapFontTest, FontsThatCannotBeRepackedFailWithTheFileName)
{
    // A picture without height, and a character wider than any font texture.
    EXPECT_EQ(ThrownMessage([&] { MakeData({Char(u'A', 1, RectT<int>(0, 0, 0, 0))}, 4, 0); }),
              "Invalid bitmap font txt file: test/font. The font picture has no height.");
    // Here the character itself is 1500 wide. The repack cannot place it, so the whole font fails,
    // whereas a description rectangle that is too wide only drops its character.
    EXPECT_EQ(ThrownMessage([&] { MakeData({Char(u'A', 1, RectT<int>(0, 0, 1500, 20))}, 1500, 20); }),
              "Invalid bitmap font txt file: test/font. A character is wider than the font texture.");
}

// A character whose rectangle reads within its row but that the picture cannot show is left
// out, named once with the description's file and line, and the font shows the others; a text
// shows it as one that the font lacks, without a second word on it.
TEST_F(BitmapFontTest, ACharacterThatThePictureCannotShowIsLeftOutWithItsLine)
{
    // The rectangle of "B" is the last of the description, on line 5 (the mark is not counted).
    const std::string lists = "\xEF\xBB\xBF" "Define CharList ( '?' 'B' )\nDefine WidthList ( 4, 4 )\n"
                              "Define OffsetList ( (0,0), (0,0) )\nDefine RectList ( (0,0,4,10),\n";
    const std::string leftOut = "; the character is left out, as one that the font lacks.";
    RefCounterPtr<BitmapFont> font;
    // Pictures are 10 high. Outside: 8 + 4 = 12 > 10. Below: 1 + 10 = 11 > 10. NoPicture: 101 >
    // 100. Wide: it fits the 1500-wide picture, but 1496 is more than 512.
    const struct {
        const char * name;
        const char * rect;
        int pictureWidth;
        std::string mistake;
    } cases[] = {
        {"Outside", "(8,0,4,10)", 10,
         "RectList of 'B' holds '(8,0,4,10)', which lies outside the font picture of 10x10 pixels" + leftOut},
        {"Below", "(4,1,4,10)", 10,
         "RectList of 'B' holds '(4,1,4,10)', which lies outside the font picture of 10x10 pixels" + leftOut},
        // Outside the 100 x 100 placeholder that stands for a missing picture.
        {"NoPicture", "(0,0,4,101)", 0,
         "RectList of 'B' holds '(0,0,4,101)', which lies outside the font picture of 100x100 pixels" + leftOut},
        {"Wide", "(4,0,1496,10)", 1500,
         "RectList of 'B' holds '(4,0,1496,10)', which is wider than a font texture of 512 pixels" + leftOut},
    };
    for (const auto & c : cases) {
        const std::string path = std::string("gfx/fonts/") + c.name;
        m_Data.Write(path + ".txt", lists + c.rect + " )\nDefine Unknown ( )");
        // A width of 0 writes no picture, so the placeholder stands in.
        if (c.pictureWidth > 0) {
            m_Data.Write(path + "_.bmp", test::BmpBytes(*test::MakeFilled(c.pictureWidth, 10, Color::White())));
        }
        test::LogCapture log;
        m_Fonts.GetFont(path, font);
        RefCounterPtr<BitmapFontDrawer> drawer;
        font->CreateFontDrawer(PointT<float>(), drawer);
        EXPECT_TRUE(font->IsCharAvailable(u'?')) << c.name;
        EXPECT_FALSE(font->IsCharAvailable(u'B')) << c.name;
        EXPECT_EQ(Chars(drawer->ConvertString("B?")), "??") << c.name;
        std::vector<std::string> warnings;
        for (const std::string & text : log.Texts(e_LogRecord::Warning)) {
            // Warnings about absent pictures are left out, so only the rectangle's warning is
            // compared, and it must appear once.
            if (text.rfind("Absent image: ", 0) != 0) {
                warnings.push_back(text);
            }
        }
        EXPECT_EQ(warnings, std::vector<std::string>{path + ".txt, line 5: " + c.mistake}) << c.name;
    }
}

// A font whose picture is missing still loads: it measures by its description and draws the
// placeholder picture, and the loader logs the missing picture.
TEST(BitmapFontPlaceholderTest, AFontWithoutPictureDrawsThePlaceholder)
{
    test::DXTestSetup setup;
    setup.CreateRenderer();
    test::TempFolder data;
    // Points the loader at a temporary data folder; it is reset at the end of the test.
    ResourceLoader::Instance().SetDataDirectory(data.Path());
    test::WriteTreeFile(data, "GameData/gfx/fonts/Lost.txt",
                        "Define CharList ( 'A' 'B' ) Define WidthList ( 10, 12 ) "
                        "Define RectList ( (0,0,10,20), (10,0,12,30) ) Define OffsetList ( (0,0), (0,0) )");
    test::LogCapture log;
    BitmapFontManager fonts(setup.Renderer());
    RefCounterPtr<BitmapFont> font;
    fonts.GetFont("gfx/fonts/Lost", font);
    RefCounterPtr<BitmapFontDrawer> drawer;
    font->CreateFontDrawer(PointT<float>(), drawer);
    PointT<float> size;
    drawer->MeasureString("AB", size);
    // The width is the sum of the advances, 10 + 12 = 22. The height is 100, that of the
    // placeholder picture, not the rectangles' 20 and 30.
    EXPECT_EQ(size, PointT<float>(22, 100));
    std::size_t absent = 0;
    for (const auto & record : log.Records()) {
        absent += record.second.rfind("Absent image: ", 0) == 0 ? 1 : 0;
    }
    // The loader logs one absent-image warning for each picture name it tries.
    EXPECT_EQ(absent, 2u) << "both picture names are tried";

    ASSERT_TRUE(setup.Renderer().BeginScene());
    setup.Renderer().Clear(Color(0, 0, 255, 255));
    drawer->RenderString("AB", PointT<float>());
    setup.Renderer().EndScene();
    setup.Renderer().Display();
    // The placeholder's frame and diagonal are white, the rest black; beyond "B" the blue
    // background.
    struct Pixel {
        int x, y;
        std::uint32_t argb;
    };
    for (const Pixel & p : {Pixel{0, 0, 0xFFFFFFFFu}, Pixel{3, 3, 0xFFFFFFFFu}, Pixel{5, 2, 0xFF000000u},
                            Pixel{15, 0, 0xFFFFFFFFu}, Pixel{15, 25, 0xFF000000u}, Pixel{25, 5, 0xFF0000FFu}}) {
        EXPECT_EQ(setup.Presented(p.x, p.y), p.argb) << p.x << "," << p.y;
    }
    // Restores the data directory so later tests are unaffected.
    ResourceLoader::Instance().SetDataDirectory(std::string());
}

TEST_F(BitmapFontTest, ALongPictureIsRepackedIntoRowsOfOneTexture)
{
    // A 20-high picture fits rows 512 wide at 3000 wide and needs 1024 at 20000. Pictures 700 and
    // 1500 high need sheets of 1024 and 2048.
    EXPECT_EQ(impl::BitmapFontImpl::GetRepackWidth(3000, 20), 512);
    EXPECT_EQ(impl::BitmapFontImpl::GetRepackWidth(20000, 20), 1024);
    EXPECT_EQ(impl::BitmapFontImpl::GetRepackWidth(100, 700), 1024);
    EXPECT_EQ(impl::BitmapFontImpl::GetRepackWidth(100, 1500), 2048);
    std::vector<impl::BitmapChar> chars;
    for (int i = 0; i < 30; ++i) {
        chars.push_back(Char(static_cast<char16_t>(u'A' + i), 100, RectT<int>(i * 100, 0, i * 100 + 100, 20)));
    }
    // Thirty 100 x 20 characters in rows of 512 fit 5 per row, giving 6 rows of 20 = 120 and a
    // texture 128 high. F, the sixth, starts the second row at y 20; the thirtieth is at column 4
    // of row 6, (400, 100).
    const auto data = MakeData(chars, 3000, 20);
    ASSERT_EQ(data->GetTextures().size(), 1u);
    EXPECT_EQ(data->GetTextures()[0]->GetUserWidth(), 512);
    EXPECT_EQ(data->GetTextures()[0]->GetUserHeight(), 128);
    EXPECT_EQ(data->FindChar(u'A')->rect, RectT<int>(0, 0, 100, 20));
    EXPECT_EQ(data->FindChar(u'F')->rect, RectT<int>(0, 20, 100, 40));
    EXPECT_EQ(data->FindChar(u'A' + 29)->rect, RectT<int>(400, 100, 500, 120));

    // More rows than one texture holds continue in the next texture.
    std::vector<impl::BitmapChar> tall;
    for (int i = 0; i < 3; ++i) {
        tall.push_back(Char(static_cast<char16_t>(u'a' + i), 10, RectT<int>(i * 600, 0, i * 600 + 600, 400)));
    }
    // Three 600 x 400 characters go one per row. Two rows fill 800 of a 1024-high texture, and the
    // third starts a second texture at (0, 0).
    const auto split = MakeData(tall, 1800, 400);
    ASSERT_EQ(split->GetTextures().size(), 2u);
    EXPECT_EQ(split->GetTextures()[0]->GetUserHeight(), 1024);
    EXPECT_EQ(split->FindChar(u'b')->rect, RectT<int>(0, 400, 600, 800));
    EXPECT_EQ(split->FindChar(u'c')->imageIndex, 1);
    EXPECT_EQ(split->FindChar(u'c')->rect, RectT<int>(0, 0, 600, 400));
}

// The repacked sheets are as wide as the picture is high: a tall picture must not make them
// larger than the renderer's largest texture (2048 for the recording renderer).
TEST_F(BitmapFontTest, SheetsStayWithinTheLargestTexture)
{
    for (const int height : {1024, 2048}) {
        // A picture 1 wide keeps one texture as high as the picture, up to 2048.
        const auto data = MakeData({Char(u'A', 1, RectT<int>(0, 0, 1, height))}, 1, height);
        ASSERT_EQ(data->GetTextures().size(), 1u);
        EXPECT_EQ(data->GetTextures()[0]->GetUserHeight(), height);
    }
    // 2049 needs a 4096 side, beyond the 2048 limit, so the font fails.
    EXPECT_EQ(ThrownMessage([&] { MakeData({Char(u'A', 1, RectT<int>(0, 0, 1, 2049))}, 1, 2049); }),
              "Invalid bitmap font txt file: test/font. The font picture of 1x2049 pixels needs a texture of "
              "4096x4096, beyond the largest of 2048 pixels a side and 67108864 pixels.");
}

TEST_F(BitmapFontTest, TheSpaceAndTheLineBreakAreAlwaysThere)
{
    // Characters are kept in code order, with a line break and a space added. The space has no
    // picture (imageIndex -1) and is what a lacking 'Z' shows as.
    const auto data = MakeData({Char(u'B', 20, RectT<int>(0, 0, 8, 16)), Char(u'A', 12, RectT<int>(8, 0, 16, 16))}, 16, 16);
    ASSERT_EQ(data->GetChars().size(), 4u);
    EXPECT_EQ(data->GetChars()[0].code, u'\n');
    EXPECT_EQ(data->GetChars()[1].code, u' ');
    EXPECT_EQ(data->GetChars()[2].code, u'A');
    EXPECT_EQ(data->GetSpaceChar().advance, 10);
    EXPECT_EQ(data->GetSpaceChar().imageIndex, -1);
    EXPECT_EQ(data->FindChar(u'\n')->advance, 10);
    EXPECT_EQ(&data->GetDisplayChar(u'Z'), &data->GetSpaceChar());
}

TEST_F(BitmapFontTest, MeasuringAddsTheCharOffsets)
{
    // Writes a fixed font, then replaces its description and picture with this three-character
    // one.
    test::WriteFixedFont(m_Data, "gfx/fonts/Few", "*AB");
    m_Data.Write("gfx/fonts/Few.txt", "Define CharList ( '*' 'A' 'B' ) Define WidthList ( 7, 10, 9 ) "
                                      "Define RectList ( (0,0,8,16), (10,0,8,16), (20,0,8,16) ) "
                                      "Define OffsetList ( (0,0), (0,0), (1,1) )");
    m_Data.Write("gfx/fonts/Few_.bmp", test::BmpBytes(*test::MakeFilled(30, 16, Color::White())));
    RefCounterPtr<BitmapFont> font;
    m_Fonts.GetFont("gfx/fonts/Few", font);
    RefCounterPtr<BitmapFontDrawer> drawer;
    font->CreateFontDrawer(PointT<float>(2, 3), drawer);
    PointT<float> size;
    drawer->MeasureString("AB", size);
    EXPECT_EQ(size, PointT<float>(21, 19));
    drawer->MeasureString("", size);
    EXPECT_EQ(size, PointT<float>(0, 19));
    EXPECT_EQ(drawer->GetFontHeight(), 19.0f);
    EXPECT_TRUE(font->IsCharAvailable(u' '));
    EXPECT_FALSE(font->IsCharAvailable(u'?'));
    EXPECT_EQ(Chars(drawer->ConvertString("A?B")), "A*B");
    // A character beyond the basic plane is one character, shown as one stand-in; a lone
    // surrogate is one too.
    const struct {
        std::u16string text;
        const char * shown;
    } beyond[] = {
        {u"A\U0001F600B", "A*B"},
        {u"\U0001F600\U0001F600", "**"},
        {std::u16string(1, char16_t(0xD83D)) + u"B", "*B"},
        {u"A" + std::u16string(1, char16_t(0xDE00)), "A*"},
    };
    for (const auto & c : beyond) {
        EXPECT_EQ(Chars(drawer->ConvertString(c.text)), c.shown) << c.shown;
    }
    // 'x' is lacking, so it shows as '*', with '*''s advance of 7.
    EXPECT_EQ(drawer->ConvertString("x")[0]->advance, 7);

    // Drawing puts each character's picture at the pen plus its offset.
    ASSERT_TRUE(m_Setup.renderer->BeginScene());
    drawer->RenderString("AB", PointT<float>(100, 50));
    m_Setup.renderer->EndScene();
    std::vector<float> lefts;
    for (const impl::DrawRecord & record : m_Setup.renderer->GetDrawLog()) {
        // Each quad has four vertices, and vertices 1 and 2 give its left and right. Every quad is
        // 8 wide, the rectangle's width.
        for (unsigned q = 0; q < record.count; q += 4) {
            lefts.push_back(record.VertexAt<SpriteVertex>(q + 1).x);
            EXPECT_EQ(record.VertexAt<SpriteVertex>(q + 2).x - record.VertexAt<SpriteVertex>(q + 1).x, 8.0f);
        }
    }
    // B's left is 113 = 100 + A's advance 10 + the drawer's x of 2 + B's offset 1.
    EXPECT_EQ(lefts, (std::vector<float>{100.0f, 113.0f}));
}

TEST_F(BitmapFontTest, AllCharsAreListedInGroups)
{
    test::WriteFixedFont(m_Data, "gfx/fonts/Ten", "jihgfedcba ");
    RefCounterPtr<BitmapFont> font;
    m_Fonts.GetFont("gfx/fonts/Ten", font);
    // The twelve characters (line break, space, a to j) come out in code order: the first ten,
    // then a space, then the rest.
    EXPECT_EQ(font->GetAllCharsString(), "\n abcdefgh ij");
}

} // namespace
} // namespace zyn
