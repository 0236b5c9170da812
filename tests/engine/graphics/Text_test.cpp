#include "engine/graphics/fonts/Text.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"

#include "FontFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

struct LineRun {
    std::string text;
    float left;
    float top;
    bool operator==(const LineRun & other) const
    {
        return text == other.text && left == other.left && top == other.top;
    }
};

std::ostream & operator<<(std::ostream & out, const LineRun & run)
{
    return out << "{\"" << run.text << "\", " << run.left << ", " << run.top << "}";
}

class TextTest : public test::FontFixture {
protected:
    RefCounterPtr<Text> MakeText(const std::string & text, float width, float height = 0.0f, unsigned style = 0,
                                 bool plain = false, PointT<float> offsets = PointT<float>())
    {
        return RefCounterPtr<Text>(new Text(*m_pFont, text, plain, PointT<float>(width, height), style, offsets));
    }

    std::vector<LineRun> Runs(const Text & text)
    {
        std::vector<LineRun> runs;
        for (const impl::TextRun & run : text.GetMeasuredText().GetRuns()) {
            runs.push_back(LineRun{Chars(run.chars), run.rect.left, run.rect.top});
        }
        return runs;
    }

    // Each line's text, the runs of a line joined.
    std::vector<std::string> Lines(const Text & text)
    {
        std::vector<std::string> lines;
        float top = -1.0f;
        for (const impl::TextRun & run : text.GetMeasuredText().GetRuns()) {
            if (lines.empty() || run.rect.top != top) {
                lines.emplace_back();
                top = run.rect.top;
            }
            lines.back() += Chars(run.chars);
        }
        return lines;
    }
};

struct LayoutCase {
    const char * text;
    float width;
    unsigned style;
    std::vector<std::string> lines;
};

TEST_F(TextTest, TextsBreakIntoTheLinesOfTheExamples)
{
    const LayoutCase cases[] = {
        {"aaaa bbbb cc", 95, 0, {"aaaa bbbb", "cc"}},
        {"ab\ncd", 200, 0, {"ab", "cd"}},
        {"ab{br}cd", 200, 0, {"ab", "cd"}},
        {"\nabc", 200, 0, {"abc"}},
        {"\n\nabc", 200, 0, {"", "abc"}},
        {"aaaa    bbbb", 45, 0, {"aaaa", "bbbb"}},
        {"aaa a a", 60, 0, {"aaa a", "a"}},
        {"aaa a a", 60, c_TextEvenLines, {"aaa", "a a"}},
        {"aaa a a", 60, c_TextEvenLines | c_TextSingleLine, {"aaa a a"}},
        {"{a{br}b", 200, 0, {"{a", "b"}},
        {"{PLAYERNAME}", 200, 0, {"{PLAYERNAME}"}},
        {"abcdefghijkl x", 50, 0, {"abcdefghijkl", "x"}},
        // A line break inside a single line stays there, drawn as the font's blank.
        {"ab\ncd", 200, c_TextSingleLine, {"ab\ncd"}},
        {"{color:ff0000}abc{/color}", 200, c_TextCapitals, {"ABC"}},
        // A tab is an ordinary character: this font lacks it and shows "?".
        {"tab\there", 200, 0, {"tab?here"}},
        // A character beyond the font, an emoji among them, shows as one "?".
        {"a\xF0\x9F\x98\x80" "b", 200, 0, {"a?b"}},
        // A number and its unit part at a blank; a no-break space keeps them together (this
        // font lacks it and shows "?").
        {"Zeit 15 s", 70, 0, {"Zeit 15", "s"}},
        {"Zeit 15\u00a0s", 70, 0, {"Zeit", "15?s"}},
        // A path breaks after a "/" when it must, so that its file name shows; a number such as
        // "3/9", and a colour tag's "/", stay whole.
        {"/home/ann/save1.dat", 100, 0, {"/home/ann/", "save1.dat"}},
        {"at /a/bb/cc/save3.dat", 80, 0, {"at /a/", "bb/cc/", "save3.dat"}},
        {"ab/cd", 200, 0, {"ab/cd"}},
        {"aa 3/9 10/10", 50, 0, {"aa", "3/9", "10/10"}},
        {"x/{color:ff0000}yy{/color}z", 30, 0, {"x/", "yyz"}},
        {"aaaa/bbbb", 60, c_TextSingleLine, {"aaaa/bbbb"}},
        // A folder's long generated name breaks at its hyphens; a hyphenated word outside a
        // path stays whole.
        {"/d/aaaa-bbbb-cccc/x", 60, 0, {"/d/", "aaaa-", "bbbb-", "cccc/x"}},
        {"aaaa-bbbb-cccc x", 60, 0, {"aaaa-bbbb-cccc", "x"}},
    };
    for (const LayoutCase & c : cases) {
        const RefCounterPtr<Text> text = MakeText(c.text, c.width, 0.0f, c.style);
        EXPECT_EQ(Lines(*text), c.lines) << c.text;
    }
}

TEST_F(TextTest, CentredLinesAndTheMeasuredSize)
{
    const RefCounterPtr<Text> text = MakeText("aaaa bbbb cc", 95, 0.0f, c_TextAlignCenter);
    EXPECT_EQ(Runs(*text), (std::vector<LineRun>{{"aaaa bbbb", 2.5f, 0.0f}, {"cc", 37.5f, 20.0f}}));
    EXPECT_EQ(text->GetMeasuredWidth(), 90.0f);
    EXPECT_EQ(text->GetMeasuredHeight(), 40.0f);
    EXPECT_EQ(text->GetMeasuredLines(), 1);
    EXPECT_TRUE(text->DoesTextFits());
}

TEST_F(TextTest, AlignmentInAFixedBox)
{
    struct Case {
        unsigned style;
        float left;
        float top;
    };
    // "ab" is 20 wide and 20 high in a 100 x 60 box.
    const Case cases[] = {
        {0, 0, 0},
        {c_TextAlignRight, 80, 0},
        {c_TextAlignCenter, 40, 0},
        {c_TextAlignRight | c_TextAlignCenter, 80, 0},
        {c_TextAlignBottom, 0, 40},
        {c_TextAlignMiddle, 0, 20},
        {c_TextAlignBottom | c_TextAlignMiddle, 0, 40},
    };
    for (const Case & c : cases) {
        const RefCounterPtr<Text> text = MakeText("ab", 100, 60, c.style);
        EXPECT_EQ(Runs(*text), (std::vector<LineRun>{{"ab", c.left, c.top}})) << c.style;
    }
    // Without a height the box is the text's own: bottom and middle start at the top.
    for (unsigned style : {c_TextAlignBottom, c_TextAlignMiddle}) {
        const RefCounterPtr<Text> text = MakeText("ab", 100, 0, style);
        EXPECT_EQ(Runs(*text), (std::vector<LineRun>{{"ab", 0, 0}})) << style;
        EXPECT_EQ(text->GetHeight(), 20.0f);
        EXPECT_EQ(text->GetPlacementRect(true), RectT<float>(0, 0, 100, 20));
    }
}

TEST_F(TextTest, ColourTagsCutALineIntoRuns)
{
    const RefCounterPtr<Text> text = MakeText("a {color:ff0000}b c{/color} d", 500);
    const std::vector<impl::TextRun> & runs = text->GetMeasuredText().GetRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(Chars(runs[0].chars), "a ");
    EXPECT_EQ(runs[0].color, Color::NoColor());
    EXPECT_EQ(Chars(runs[1].chars), "b c");
    EXPECT_EQ(runs[1].color, Color(255, 0, 0, 255));
    EXPECT_EQ(runs[1].rect.left, 20.0f);
    EXPECT_EQ(Chars(runs[2].chars), " d");
    EXPECT_EQ(runs[2].color, Color::NoColor());

    // An unreadable colour keeps the one in force; other tags and case variants are text.
    const RefCounterPtr<Text> odd = MakeText("{color:00ff00}a{color:xyz}b {COLOR:ff0000}c", 500);
    EXPECT_EQ(Lines(*odd), std::vector<std::string>{"ab {COLOR:ff0000}c"});
    for (const impl::TextRun & run : odd->GetMeasuredText().GetRuns()) {
        EXPECT_TRUE(run.chars.empty() || run.color == Color(0, 255, 0, 255)) << Chars(run.chars);
    }
}

TEST_F(TextTest, PlainSingleLineTextsAreLiteral)
{
    const RefCounterPtr<Text> text = MakeText("  {color:ff0000}a{br} ", 500, 0.0f, c_TextSingleLine, true);
    EXPECT_EQ(Lines(*text), std::vector<std::string>{"  {color:ff0000}a{br} "});
    const RefCounterPtr<Text> wrapped = MakeText("a{br}b", 500, 0.0f, 0, true);
    EXPECT_EQ(Lines(*wrapped), std::vector<std::string>{"a{br}b"});
}

TEST_F(TextTest, AWordWiderThanTheBoxStandsAloneAndDoesNotFit)
{
    const RefCounterPtr<Text> text = MakeText("a abcdefgh b", 50);
    EXPECT_EQ(Lines(*text), (std::vector<std::string>{"a", "abcdefgh", "b"}));
    EXPECT_FALSE(text->DoesTextFits());
    EXPECT_TRUE(MakeText("a b c d e f", 50)->DoesTextFits());
    EXPECT_FALSE(MakeText("a b c d e f", 50, 30)->DoesTextFits());
}

TEST_F(TextTest, AnEmptyTextHasNoRunsButStampsItsDrawing)
{
    const RefCounterPtr<Text> text = MakeText("", 100);
    EXPECT_TRUE(text->GetMeasuredText().GetRuns().empty());
    EXPECT_EQ(text->GetMeasuredWidth(), 0.0f);
    EXPECT_EQ(text->GetMeasuredHeight(), 0.0f);
    EXPECT_EQ(text->GetMeasuredLines(), 0);
    const ObjectZPosition before = text->GetZPosition();
    text->Render();
    EXPECT_TRUE(m_Setup.renderer->GetDrawLog().empty());
    EXPECT_NE(text->GetZPosition(), before);
}

TEST_F(TextTest, TheCharacterLimitDrawsTheFirstCharacters)
{
    struct Case {
        unsigned limit;
        std::size_t clips;
        bool limited;
    };
    const Case cases[] = {{3, 3, true}, {5, 5, false}, {0, 0, true}, {~0u, 5, false}};
    for (const Case & c : cases) {
        const RefCounterPtr<Text> text = MakeText("ab cd", 500);
        text->SetCharCountLimit(c.limit);
        EXPECT_EQ(text->IsCharCountLimited(), c.limited) << c.limit;
        // Every drawn character is one sprite render; the blank is listed with a picture too.
        m_Setup.renderer->ClearLogs();
        ASSERT_TRUE(m_Setup.renderer->BeginScene());
        text->Render();
        m_Setup.renderer->EndScene();
        unsigned quads = 0;
        for (const impl::DrawRecord & record : m_Setup.renderer->GetDrawLog()) {
            quads += record.count / 4;
        }
        EXPECT_EQ(quads, c.clips) << c.limit;
    }
}

TEST_F(TextTest, MeasureSubStringCutsItsRange)
{
    const RefCounterPtr<Text> text = MakeText("abcd", 500, 0.0f, 0, false, PointT<float>(2, 0));
    RectT<float> rect;
    EXPECT_TRUE(text->MeasureSubString(0, 1, 2, rect));
    EXPECT_EQ(rect, RectT<float>(12, 0, 34, 20));
    EXPECT_FALSE(text->MeasureSubString(0, 3, 5, rect));
    EXPECT_EQ(rect, RectT<float>(36, 0, 46, 20));
    EXPECT_FALSE(text->MeasureSubString(0, 9, 1, rect));
    EXPECT_EQ(rect, RectT<float>(36, 0, 46, 20));
    EXPECT_FALSE(text->MeasureSubString(1, 0, 1, rect));

    const RefCounterPtr<Text> twoLines = MakeText("ab cd", 30, 0.0f, c_TextAlignRight);
    EXPECT_TRUE(twoLines->MeasureSubString(1, 0, 2, rect));
    EXPECT_EQ(rect, RectT<float>(10, 20, 30, 40));
    EXPECT_FALSE(MakeText("", 30)->MeasureSubString(0, 0, 1, rect));
}

TEST_F(TextTest, RunsDrawInModeZeroAndTheDrawerGetsItsColourBack)
{
    const RefCounterPtr<Text> text = MakeText("a{color:ff0000}b", 500);
    text->SetColor(Color(0, 0, 255, 255), e_EnvColorMode::Add);
    ASSERT_TRUE(m_Setup.renderer->BeginScene());
    text->Render();
    m_Setup.renderer->EndScene();
    std::vector<Color> colours;
    for (const impl::DrawRecord & record : m_Setup.renderer->GetDrawLog()) {
        EXPECT_EQ(record.params.colorMode, e_EnvColorMode::Multiply);
        colours.push_back(record.params.color);
    }
    EXPECT_EQ(colours, (std::vector<Color>{Color(0, 0, 255, 255), Color(255, 0, 0, 255)}));
    EXPECT_EQ(text->GetColor(), Color(0, 0, 255, 255));
    EXPECT_EQ(text->GetColorMode(), e_EnvColorMode::Add);
}

TEST_F(TextTest, AlphaTermsMultiplyIntoTheDrawerAndANewFontKeepsThem)
{
    const RefCounterPtr<Text> text = MakeText("ab", 500);
    text->SetAlpha(2.0f, e_ValueTerm::Term0);
    text->SetAlpha(0.5f, e_ValueTerm::Term1);
    EXPECT_EQ(text->GetAlpha(e_ValueTerm::Term0), 1.0f);
    EXPECT_EQ(text->GetAlpha(e_ValueTerm::Combined), 0.5f);
    EXPECT_EQ(text->GetFontDrawer().GetAlpha(), 0.5f);
    text->SetColor(Color(1, 2, 3, 255), e_EnvColorMode::Multiply);

    RefCounterPtr<BitmapFont> other;
    m_Fonts.GetFont("gfx/fonts/Fixed,00FF00", other);
    text->SetFont(*other);
    EXPECT_EQ(&text->GetFontDrawer().GetFont(), other.Get());
    EXPECT_EQ(text->GetFontDrawer().GetAlpha(), 0.5f);
    EXPECT_EQ(text->GetColor(), Color(1, 2, 3, 255));

    // A copy shares the drawer: colour set on one shows on both.
    const RefCounterPtr<Text> copy(new Text(*text));
    copy->SetColor(Color(9, 9, 9, 255), e_EnvColorMode::Multiply);
    EXPECT_EQ(text->GetColor(), Color(9, 9, 9, 255));
    EXPECT_EQ(Lines(*copy), std::vector<std::string>{"ab"});
}

TEST_F(TextTest, WildcardsTakeTheFrameworkTextsAndTheActivePlayer)
{
    ResourceLoader::Instance().SetLanguageId("EN");
    m_Data.Write("xml/text_framework.xml",
                 test::TextDocument("<DefaultPlayerName><ALL>Someone</ALL></DefaultPlayerName>"
                                    "<GameTitle><ALL>Brim</ALL></GameTitle>"));
    const RefCounterPtr<Text> text = MakeText("Hello {PlayerName} of {GameName}", 1000);
    EXPECT_EQ(Lines(*text), std::vector<std::string>{"Hello Someone of Brim"});

    RefCounterPtr<Player> ann;
    PlayerManager::Instance().CreateNewPlayer("Ann", ann);
    PlayerManager::Instance().SetActivePlayer(*ann);
    text->SetText(text->GetText(), true);
    EXPECT_EQ(Lines(*text), std::vector<std::string>{"Hello Ann of Brim"});
}

// A player's name is as long as its player typed it: where it would push its text out of the
// box, or onto a second line of a box of one line, the name alone is cut with "...", and the
// words around it stay whole. Each glyph is 10 pixels wide, a line 20 high.
TEST_F(TextTest, APlayersNameIsCutWhereItWouldPushItsTextOutOfItsBox)
{
    ResourceLoader::Instance().SetLanguageId("EN");
    RefCounterPtr<Player> player;
    PlayerManager::Instance().CreateNewPlayer(std::string(42, 'W'), player);
    PlayerManager::Instance().SetActivePlayer(*player);
    const struct {
        const char * what;
        const char * text;
        float width, height;
        unsigned style;
        std::vector<std::string> lines;
    } cases[] = {
        {"a greeting of one line", "Hi {PlayerName}!", 200, 20, 0, {"Hi WWWWWWWWWWWWW...!"}},
        {"right-aligned in one line", "{PlayerName}", 100, 20, c_TextAlignRight, {"WWWWWWW..."}},
        {"a question that grows with its lines", "Delete {PlayerName}?", 150, 0, 0,
         {"Delete", "WWWWWWWWWWW...?"}},
        {"two lines of words stay whole", "Well done,{br}{PlayerName}.", 150, 40, 0,
         {"Well done,", "WWWWWWWWWW...."}},
        {"a single line without wrapping", "By {PlayerName}", 120, 20, c_TextSingleLine, {"By WWWWWW..."}},
        {"a name that fits stays whole", "{PlayerName}", 430, 20, 0, {std::string(42, 'W')}},
    };
    for (const auto & c : cases) {
        const RefCounterPtr<Text> text = MakeText(c.text, c.width, c.height, c.style);
        EXPECT_EQ(Lines(*text), c.lines) << c.what;
        EXPECT_TRUE(text->DoesTextFits()) << c.what;
    }
    // A plain text keeps its braces.
    EXPECT_EQ(Lines(*MakeText("{PlayerName}", 200, 20, 0, true)), std::vector<std::string>{"{PlayerName}"});
    // Text of the name's own is not the name: only the wildcard is cut.
    const RefCounterPtr<Text> typed = MakeText(std::string(30, 'W'), 100, 20);
    EXPECT_EQ(Lines(*typed), std::vector<std::string>{std::string(30, 'W')});
    // The text follows the active player: a short name shows whole again.
    RefCounterPtr<Player> ann;
    PlayerManager::Instance().CreateNewPlayer("Ann", ann);
    PlayerManager::Instance().SetActivePlayer(*ann);
    const RefCounterPtr<Text> greeting = MakeText("Hi {PlayerName}!", 200, 20);
    EXPECT_EQ(Lines(*greeting), std::vector<std::string>{"Hi Ann!"});
}

} // namespace
} // namespace zyn
