#include "engine/controls/TEdit.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/renderer/VertexFormat.h"

#include "support/ControlScene.h"
#include "support/TestPictures.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zyn {
namespace {

class ChangeCounter : public TEditEventSink {
public:
    void OnEditChange(TEdit &) override { ++changes; }
    int changes = 0;
};

// An edit field of 50 units (five characters of the fixed font) at (100, 100). The font has
// the printable ASCII characters, e acute and Zhe.
class TEditTest : public ::testing::Test {
protected:
    TEditTest() { test::WriteFixedFont(scene.data, "gfx/fonts/Fixed", test::PrintableAscii() + "\xC3\xA9\xD0\x96"); }
    ~TEditTest() override
    {
        if (edit) {
            edit->RemoveSink(counter);
        }
    }

    void Make(const std::string & keys = std::string())
    {
        edit = new TEdit(*scene.screen, scene.Node("<TEdit><E><Source>gfx/fonts/Fixed</Source><Width>50</Width>"
                                                   "<Height>20</Height><Position>100, 100</Position>" +
                                                       keys + "</E></TEdit>",
                                                   "E"));
        edit->AddSink(counter);
        edit->SetKeyboardFocus();
    }
    void Type(const std::u16string & text) const
    {
        for (char16_t c : text) {
            keyboard().FireTextInput(c, false);
        }
    }
    void Key(e_Key key) const { keyboard().FireKeyDown(key, false); }
    KeyboardInput & keyboard() const { return scene.setup.window->GetKeyboardInput(); }
    void ClickAt(int x, int y) const
    {
        scene.MoveTo(x, y);
        scene.Press(e_MouseButton::Left);
        scene.Release(e_MouseButton::Left);
    }

    test::ControlScene scene;
    ChangeCounter counter;
    RefCounterPtr<TEdit> edit;
};

TEST(CharacterList, RangesAndLiteralPoints)
{
    const struct {
        const char * list;
        const char16_t * expanded;
    } cases[] = {
        {"a..e0..2_", u"abcde012_"}, {"abc", u"abc"},   {"..a", u"..a"},
        {"a..", u"a.."},             {"z..a", u""},     {"\xC3\xA9x", u"\u00E9x"},
    };
    for (const auto & c : cases) {
        EXPECT_EQ(ExpandCharacterList(c.list), c.expanded) << c.list;
    }
}

// The lists filter what is typed; a character the font cannot draw is kept all the same.
TEST_F(TEditTest, ListsFilterTypedCharactersAndTheFontDoesNot)
{
    const struct {
        std::string keys;
        std::u16string typed;
        std::string kept;
        int changes;
    } cases[] = {
        {"<WhiteList>0..9</WhiteList>", u"a1b2", "12", 2},
        {"<BlackList>xy</BlackList>", u"axyb", "ab", 2},
        {"<WhiteList>0..9</WhiteList><BlackList>1</BlackList>", u"12", "12", 2},
        {"", u"a\u20ACb\u00C9", "a\xE2\x82\xAC" "b\xC3\x89", 4},
        {"<WhiteList>\xE2\x82\xAC" "a</WhiteList>", u"\u20ACab", "\xE2\x82\xAC" "a", 2},
    };
    for (const auto & c : cases) {
        Make(c.keys);
        counter.changes = 0;
        Type(c.typed);
        EXPECT_EQ(edit->GetText(), c.kept) << c.keys;
        EXPECT_EQ(counter.changes, c.changes) << c.keys;
        edit->RemoveSink(counter);
    }
}

TEST_F(TEditTest, ACharacterTooWideIsRefusedButStillSignalled)
{
    Make();
    Type(u"abcde");
    EXPECT_EQ(counter.changes, 5);
    Type(u"f");
    EXPECT_EQ(edit->GetText(), "abcde");
    EXPECT_EQ(edit->GetTextObject().GetText(), "abcde");
    EXPECT_EQ(counter.changes, 6);
    EXPECT_EQ(edit->GetCaretIndex(), 5u);
}

TEST_F(TEditTest, CapitalizingTheFirstLetterIgnoresBlanks)
{
    Make("<CapitalizeFirstLetter>1</CapitalizeFirstLetter>");
    Type(u"  b");
    EXPECT_EQ(edit->GetText(), "  B");
    edit->SetText("a");
    Type(u"b");
    EXPECT_EQ(edit->GetText(), "ab");
}

TEST_F(TEditTest, EditingKeysWithoutACaretPicture)
{
    Make();
    edit->SetText("abc");
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(edit->GetCaretIndex(), 3u);
    Key(e_Key::Delete);
    for (e_Key key : {e_Key::Home, e_Key::PageUp, e_Key::Left}) {
        Key(key);
        EXPECT_EQ(edit->GetCaretIndex(), 3u);
    }
    Key(e_Key::Backspace);
    EXPECT_EQ(edit->GetText(), "ab");
    EXPECT_EQ(counter.changes, 1);
    Key(e_Key::Backspace);
    Key(e_Key::Backspace);
    Key(e_Key::Backspace);
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(counter.changes, 3);
}

TEST_F(TEditTest, TheCaretMovesWithKeysAndClicks)
{
    scene.WriteImage("gfx/caret", 2, 20, Color::White());
    Make("<Cursor><Source>gfx/caret</Source></Cursor>");
    scene.screen->GetKeyboardFocus().SetFocus(nullptr);
    edit->SetText("abcd");
    // The first click only takes the focus.
    ClickAt(112, 110);
    EXPECT_EQ(edit->GetCaretIndex(), 4u);
    Type(u"e");
    EXPECT_EQ(edit->GetText(), "abcde");
    // The next one puts the caret at the nearest boundary: 112 lies right of a's centre.
    ClickAt(112, 110);
    EXPECT_EQ(edit->GetCaretIndex(), 1u);
    Key(e_Key::Home);
    EXPECT_EQ(edit->GetCaretIndex(), 0u);
    Key(e_Key::Right);
    Key(e_Key::Right);
    Key(e_Key::Delete);
    EXPECT_EQ(edit->GetText(), "abde");
    Key(e_Key::End);
    EXPECT_EQ(edit->GetCaretIndex(), 4u);
    // Outside the text nothing changes.
    ClickAt(300, 110);
    EXPECT_EQ(edit->GetCaretIndex(), 4u);
}

// A preset text goes as a whole with the first accepted character, Backspace or Delete; a
// refused character, a key such as Shift or a caret moved into it keep it.
TEST_F(TEditTest, APresetTextIsReplacedByWhatThePlayerTypes)
{
    scene.WriteImage("gfx/caret", 2, 20, Color::White());
    Make("<WhiteList>a..z</WhiteList><Cursor><Source>gfx/caret</Source></Cursor>");
    const struct {
        std::vector<e_Key> keys;
        std::u16string typed;
        const char * text;
        int changes;
    } cases[] = {
        {{}, u"x", "x", 1},
        {{e_Key::Shift}, u"1y", "y", 1},
        {{e_Key::Backspace}, u"", "", 1},
        {{e_Key::Delete}, u"z", "z", 2},
        {{e_Key::End}, u"s", "names", 1},
        {{e_Key::Home}, u"s", "sname", 1},
        {{e_Key::Left, e_Key::Backspace}, u"", "nae", 1},
    };
    for (const auto & c : cases) {
        edit->SetPresetText("name");
        EXPECT_TRUE(edit->IsPresetText());
        counter.changes = 0;
        for (e_Key key : c.keys) {
            Key(key);
        }
        Type(c.typed);
        EXPECT_EQ(edit->GetText(), c.text) << c.text;
        EXPECT_EQ(counter.changes, c.changes) << c.text;
        EXPECT_FALSE(edit->IsPresetText()) << c.text;
    }
    // Plain text and an empty preset are edited as they are.
    edit->SetText("ab");
    Type(u"c");
    EXPECT_EQ(edit->GetText(), "abc");
    edit->SetPresetText("");
    EXPECT_FALSE(edit->IsPresetText());
}

TEST_F(TEditTest, NonAsciiNamesTypeAndComeBackAsUtf8)
{
    Make();
    Type(u"J\u00E9\u0416");
    EXPECT_EQ(edit->GetText(), "J\xC3\xA9\xD0\x96");
    EXPECT_EQ(edit->GetTextObject().GetText(), "J\xC3\xA9\xD0\x96");
    Key(e_Key::Backspace);
    EXPECT_EQ(edit->GetText(), "J\xC3\xA9");
}

// A character beyond the basic plane (an emoji) comes as two units and is edited, measured
// and kept as one: no edit leaves half of it, which would turn the whole text into question
// marks in every place the name goes.
TEST_F(TEditTest, AnEmojiIsEditedAsOneCharacter)
{
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::u16string typedEmoji = u"\U0001F600";
    const char16_t high = typedEmoji[0];
    const char16_t low = typedEmoji[1];
    scene.WriteImage("gfx/caret", 2, 20, Color::White());
    Make("<Cursor><Source>gfx/caret</Source></Cursor>");
    const struct {
        const char * name;
        std::u16string typed;
        std::vector<e_Key> keys;
        std::u16string then;
        std::string text;
        unsigned caret;
    } cases[] = {
        {"backspace", u"Te" + typedEmoji, {e_Key::Backspace}, u"", "Te", 2},
        {"left then a letter", u"Ro" + typedEmoji, {e_Key::Left}, u"x", "Rox" + emoji, 3},
        {"left, right", u"Ro" + typedEmoji, {e_Key::Left, e_Key::Right}, u"x", "Ro" + emoji + "x", 5},
        {"delete", u"a" + typedEmoji + u"b", {e_Key::Home, e_Key::Right, e_Key::Delete}, u"", "ab", 1},
        // Five characters fill the field: the emoji takes one stand-in's width, not two.
        {"width", u"abcd" + typedEmoji, {}, u"", "abcd" + emoji, 6},
        {"lone low", u"a" + std::u16string(1, low), {}, u"", "a", 1},
        {"high without its low", std::u16string(1, high) + u"b", {}, u"", "b", 1},
    };
    for (const auto & c : cases) {
        edit->SetText("");
        Type(c.typed);
        for (e_Key key : c.keys) {
            Key(key);
        }
        Type(c.then);
        EXPECT_EQ(edit->GetText(), c.text) << c.name;
        EXPECT_EQ(edit->GetTextObject().GetText(), c.text) << c.name;
        EXPECT_EQ(edit->GetCaretIndex(), c.caret) << c.name;
    }
}

// A click anywhere over an emoji puts the caret before or after it, never inside, whether the
// emoji ends the text or a letter follows it; a click over that letter counts it as one
// character after the emoji's two units.
TEST_F(TEditTest, AClickOverAnEmojiPutsTheCaretBesideIt)
{
    scene.WriteImage("gfx/caret", 2, 20, Color::White());
    Make("<Cursor><Source>gfx/caret</Source></Cursor>");
    const std::string emoji = "\xF0\x9F\x98\x80";
    // The fixed font's characters are 10 wide: R, o, then the emoji from 120 to 130, then a.
    for (const std::string after : {"", "a"}) {
        for (int x = 120; x < 130; ++x) {
            edit->SetText("Ro" + emoji + after);
            ClickAt(x, 110);
            Type(u"x");
            EXPECT_EQ(edit->GetText(), x < 125 ? "Rox" + emoji + after : "Ro" + emoji + "x" + after) << after << x;
        }
    }
    for (int x = 130; x < 140; ++x) {
        edit->SetText("Ro" + emoji + "a");
        ClickAt(x, 110);
        Type(u"x");
        EXPECT_EQ(edit->GetText(), x < 135 ? "Ro" + emoji + "xa" : "Ro" + emoji + "ax") << x;
    }
}

// The caret is drawn on the boundary where it stands, each emoji before it taking one
// character's width as the font draws it, not one for each of its two units.
TEST_F(TEditTest, TheCaretIsDrawnOnItsBoundaryAfterEmoji)
{
    scene.WriteImage("gfx/caret", 2, 20, Color::White());
    Make("<Cursor><Source>gfx/caret</Source></Cursor>");
    const std::u16string emoji = u"\U0001F600";
    Type(u"R" + emoji + u"o" + emoji);
    // A key shows the caret at once, End leaving it at the end; from there Left moves one
    // character back each time. The characters stand 10 apart from 100.
    Key(e_Key::End);
    for (int characters = 4; characters >= 0; --characters) {
        scene.setup.renderer->ClearLogs();
        scene.Frame({edit.Get()});
        const std::vector<impl::DrawRecord> & draws = scene.setup.renderer->GetDrawLog();
        ASSERT_FALSE(draws.empty());
        // The caret is drawn last.
        const impl::DrawRecord & caret = draws.back();
        float left = caret.VertexAt<SpriteVertex>(0).x;
        float right = left;
        for (std::size_t i = 1; i < caret.vertices.size() / sizeof(SpriteVertex); ++i) {
            left = std::min(left, caret.VertexAt<SpriteVertex>(static_cast<unsigned>(i)).x);
            right = std::max(right, caret.VertexAt<SpriteVertex>(static_cast<unsigned>(i)).x);
        }
        EXPECT_FLOAT_EQ(right - left, 2.0f) << characters;
        EXPECT_NEAR((left + right) / 2.0f, 100.0f + 10.0f * static_cast<float>(characters), 0.5f) << characters;
        Key(e_Key::Left);
    }
}

TEST_F(TEditTest, MissingFontOrCaretPictureNamesTheKey)
{
    EXPECT_EQ(test::ThrownMessage([&] {
                  new TEdit(*scene.screen, scene.Node("<TEdit><E><Width>5</Width></E></TEdit>", "E"));
              }),
              "XML node error: TEdit/E. Missing or invalid child: Source{os}");
    EXPECT_EQ(test::ThrownMessage([&] { Make("<Cursor/>"); }),
              "XML node error: TEdit/E/Cursor. Missing or invalid child: Source{os}");
}

} // namespace
} // namespace zyn
