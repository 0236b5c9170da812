/*
 * Loads text and flying-text objects against a fixed-width font and per-language text documents,
 * then checks styles, text-id resolution, placeholders, language switches, fitting text into a
 * width, colours and flight. The fixture writes the screens document, text documents for screens
 * and framework, and a font of the printable ASCII characters. It sets the locale to EN before
 * building the list. The destructor sets EN again because the Locale instance outlives each test.
 * Points supplies the value for the {n} placeholder when passed to SetTextId.
 */
#include "engine/resources/Locale.h"
#include "engine/tobjects/TFlyingText.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/GameDataFolder.h"
#include "support/ScreenSetup.h"
#include "support/TestPictures.h"
#include "support/ThrownMessage.h"
#include "support/TwoLanguages.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

// The font advances 10 units a character and is 20 high.
const char c_Screens[] = R"(<screens><Test><TObjects>
  <TText>
    <TText><Source>gfx/fonts/Fixed</Source></TText>
    <Title/>
    <Relative><TextId>Menu/Hello</TextId></Relative>
    <Shared><TextId>framework/Greeting</TextId></Shared>
    <Blank><Text></Text><TextId>Menu/Hello</TextId></Blank>
    <Literal><Text>As written</Text></Literal>
    <Placeholders><TextId>Menu/Score</TextId></Placeholders>
    <Centred><HAlignment>center</HAlignment><VAlignment>bottom</VAlignment><Capitalize>1</Capitalize></Centred>
    <Right><HAlignment>right</HAlignment><VAlignment>top</VAlignment><EvenLines>1</EvenLines></Right>
    <OneLine><WordWrap>0</WordWrap><EvenLines>1</EvenLines><VAlignment>center</VAlignment></OneLine>
    <Fit><Text>x</Text><WordWrap>0</WordWrap><Width>70</Width><Height>20</Height></Fit>
    <Boxed>
      <Text>Hi</Text><Width>100</Width><BackgroundColor>0000FF80</BackgroundColor><Color>FF0000</Color>
      <Alpha>0.5</Alpha><Position>abs 30, abs 40</Position>
    </Boxed>
  </TText>
  <TFlyingText>
    <Rising><Source>gfx/fonts/Fixed</Source><Text>+10</Text><Position>abs 100, abs 200</Position>
      <FlySpeed>0, -50</FlySpeed><FadeSpeed>2</FadeSpeed></Rising>
    <Drifting><Source>gfx/fonts/Fixed</Source><Text>+1</Text><FlySpeed>30, 0</FlySpeed></Drifting>
  </TFlyingText>
</TObjects></Test></screens>)";

// Title's texts sit under its own settings path, Menu's under the root; Score uses ALL, so one
// text serves both languages and keeps {n} as a placeholder.
const char c_ScreenTexts[] = "<Test><TObjects><TText><Title><EN>Welcome</EN><DE>Willkommen</DE></Title></TText></TObjects></Test>"
                             "<Menu><Hello><EN>Hello</EN><DE>Hallo</DE></Hello><Score><ALL>{n} points</ALL></Score></Menu>";

// Answers "{n}" with "42".
class Points : public StringUtilityT<char>::WildcardInfo {
public:
    bool GetWildcardValue(const std::string & wildcard, std::string & value) const override
    {
        // Any wildcard other than "{n}" is refused by returning false, leaving value untouched.
        if (wildcard != "{n}") {
            return false;
        }
        value = "42";
        return true;
    }
};

class TTextTest : public ::testing::Test {
protected:
    TTextTest()
    {
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/screens.xml", c_Screens);
        data.Write("xml/text_screens.xml", test::TextDocument(c_ScreenTexts));
        data.Write("xml/text_framework.xml", test::TextDocument("<Greeting><EN>Hi there</EN></Greeting>"));
        test::WriteFixedFont(data, "gfx/fonts/Fixed", test::PrintableAscii());
        test::TwoLanguages languages;
        Locale::Instance().LoadLocale(languages);
        Locale::Instance().SetLanguageId("EN", false);
        list = TObjectList::Create(*screen, XmlPath("screens/Test"), ProgressInfo::NoProgress());
    }
    ~TTextTest() override { Locale::Instance().SetLanguageId("EN", false); }

    template <class T = TText>
    RefCounterPtr<T> Get(const std::string & name) const
    {
        RefCounterPtr<T> object;
        list->GetTypedObject(name, object);
        return object;
    }

    test::GameDataFolder data;
    test::ScreenSetup setup;
    RefCounterPtr<Screen> screen{new Screen(*setup.context)};
    RefCounterPtr<TObjectList> list;
    // Not owned by the texts that use it, so it outlives the fixture's language reset.
    Points points;
};

TEST_F(TTextTest, AlignmentAndLayoutKeysMakeTheStyleWord)
{
    // Title with no keys gets only middle alignment; Centred adds bottom and capitals to center,
    // Right adds even lines, and OneLine turns WordWrap 0 into the single-line flag, with its
    // EvenLines not appearing in the word.
    const struct {
        const char * name;
        unsigned style;
    } cases[] = {{"Title", c_TextAlignMiddle},
                 {"Centred", c_TextAlignCenter | c_TextAlignBottom | c_TextCapitals},
                 {"Right", c_TextAlignRight | c_TextEvenLines},
                 {"OneLine", c_TextAlignMiddle | c_TextSingleLine}};
    for (const auto & c : cases) {
        EXPECT_EQ(Get(c.name)->GetText().GetStyle(), c.style) << c.name;
    }
    // The box is as wide as the world unless given.
    EXPECT_EQ(Get("Title")->GetText().GetWidth(), 800.0f);
}

TEST_F(TTextTest, TextIdsResolveAgainstTheSettingsRoot)
{
    // Relative ids resolve against the screens root, not the object's path, and an id starting
    // with framework stays as written. Blank's empty Text wins over its id's text. An object with
    // no id reports its own settings path.
    const struct {
        const char * name;
        const char * id;
        const char * text;
    } cases[] = {{"Title", "screens/Test/TObjects/TText/Title", "Welcome"},
                 {"Relative", "screens/Menu/Hello", "Hello"},
                 {"Shared", "framework/Greeting", "Hi there"},
                 {"Blank", "screens/Menu/Hello", ""},
                 {"Literal", "screens/Test/TObjects/TText/Literal", "As written"}};
    for (const auto & c : cases) {
        RefCounterPtr<TText> text = Get(c.name);
        EXPECT_EQ(text->GetTextId(), c.id) << c.name;
        EXPECT_EQ(text->GetText().GetText(), c.text) << c.name;
    }
    // An unknown id shows the part after the root between question marks, even when the root
    // itself is unknown.
    EXPECT_EQ(GetTextOfTextId("screens/Menu/Nothing"), "?Menu/Nothing?");
    EXPECT_EQ(GetTextOfTextId("nowhere/Menu/Nothing"), "?Menu/Nothing?");
}

TEST_F(TTextTest, ASetTextIdReplacesPlaceholdersAndFollowsTheLanguage)
{
    RefCounterPtr<TText> text = Get("Placeholders");
    // Without wildcard info the placeholder stays as written; with Points it becomes 42.
    EXPECT_EQ(text->GetText().GetText(), "{n} points");
    text->SetTextId("screens/Menu/Hello", nullptr);
    EXPECT_EQ(text->GetText().GetText(), "Hello");
    text->SetTextId("screens/Menu/Score", &points);
    EXPECT_EQ(text->GetText().GetText(), "42 points");

    RefCounterPtr<TText> hello = Get("Relative");
    hello->SetTextId("screens/Menu/Hello", nullptr);
    RefCounterPtr<TText> detached = Get("Title");
    detached->SetDetachedFromXml(true);
    detached->GetText().SetText("Set by the game", false);
    const BitmapFont * oldFont = &detached->GetText().GetFontDrawer().GetFont();

    // Switching to DE updates the attached texts but leaves the detached one's text alone, though
    // its font object is still replaced.
    Locale::Instance().SetLanguageId("DE", false);
    EXPECT_EQ(hello->GetText().GetText(), "Hallo");
    EXPECT_EQ(Get("Relative")->GetText().GetText(), "Hallo");
    EXPECT_EQ(detached->GetText().GetText(), "Set by the game");
    EXPECT_NE(&detached->GetText().GetFontDrawer().GetFont(), oldFont);

    // A detached object's clone shows its current text; an attached one's its settings' text.
    RefCounterPtr<TObject> clone = detached->Clone();
    EXPECT_EQ(static_cast<TText &>(*clone).GetText().GetText(), "Set by the game");
    detached->SetDetachedFromXml(false);
    clone = detached->Clone();
    EXPECT_EQ(static_cast<TText &>(*clone).GetText().GetText(), "Willkommen");
}

TEST_F(TTextTest, FitTextShortensByBytesAndNeverSplitsACharacter)
{
    const struct {
        float width;
        const char * text;
        const char * shown;
    } cases[] = {
        {70.0f, "abcdefghij", "abcd..."},   // tries 7, 6, 5 and 4 bytes
        {70.0f, "abcdefg", "abcdefg"},      // fits as it is
        {35.0f, "abcd", "a..."},            // one byte is the last try, fitting or not
        {10.0f, "abcdefgh", "a..."},
        {10.0f, "\xC3\xA9" "bcdefgh", "..."}, // one byte would split the first character
    };
    RefCounterPtr<TText> fit = Get("Fit");
    for (const auto & c : cases) {
        // The size is reset for each case, and FitText works against the current placement width.
        fit->GetText().SetPlacementSize(c.width, 20.0f);
        FitText(*fit, c.text);
        EXPECT_EQ(fit->GetText().GetText(), c.shown) << c.text;
    }
}

TEST_F(TTextTest, ColourAlphaAndBackgroundFollowTheKeys)
{
    RefCounterPtr<TText> boxed = Get("Boxed");
    // A six-digit Color comes out with full alpha.
    EXPECT_EQ(boxed->GetText().GetColor(), Color(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(boxed->GetText().GetAlpha(e_ValueTerm::Term0), 0.5f);
    boxed->CalcScene(0.0f);
    setup.renderer->ClearLogs();
    setup.renderer->BeginScene();
    boxed->Render();
    setup.renderer->EndScene();
    const auto & draws = setup.renderer->GetDrawLog();
    ASSERT_GE(draws.size(), 2u);
    // The background colour is the first draw, and the text follows it.
    EXPECT_EQ(draws.front().params.color, Color(0, 0, 255, 128));
    RectT<float> parent;
    boxed->GetParentObjectRect(parent);
    EXPECT_EQ(parent.left, 30.0f);
    EXPECT_EQ(parent.top, 40.0f);
    // The parent rect starts at the position 30,40 and is Width wide, so it ends at 30 + 100 =
    // 130.
    EXPECT_EQ(parent.right, 130.0f);

    // In the screens document the font comes from the entry named TText; a document with no Source
    // anywhere fails with a message containing Source{os}.
    data.Write("xml/fontless.xml", "<fontless><TText><NoFont><Text>x</Text></NoFont></TText></fontless>");
    EXPECT_NE(test::ThrownMessage([&] {
                  TObjectList::Create(*screen, XmlPath("fontless"), ProgressInfo::NoProgress());
              }).find("Source{os}"),
              std::string::npos);
}

TEST_F(TTextTest, FlyingTextsMoveFadeDieAndStartAgain)
{
    RefCounterPtr<TFlyingText> rising = Get<TFlyingText>("Rising");
    const RectPlacement & placement = rising->GetText().Placement();
    // Rising moves up 50 a second and fades 2 a second, so after 0.25 s it is at 200 - 12.5 =
    // 187.5 with alpha 1 - 0.5 = 0.5.
    rising->CalcScene(0.25f);
    EXPECT_EQ(placement.GetPosition(false), PointT<float>(100.0f, 187.5f));
    EXPECT_FLOAT_EQ(rising->GetText().GetAlpha(e_ValueTerm::Combined), 0.5f);
    EXPECT_TRUE(rising->IsAlive());
    // After another 0.25 s it reaches 175, its fade has used up the whole alpha of 1, and it is no
    // longer alive.
    rising->CalcScene(0.25f);
    EXPECT_EQ(placement.GetPosition(false), PointT<float>(100.0f, 175.0f));
    EXPECT_FALSE(rising->IsAlive());

    // Reset puts it back at its start position, alive and fully opaque.
    rising->Reset();
    EXPECT_EQ(placement.GetPosition(false), PointT<float>(100.0f, 200.0f));
    EXPECT_TRUE(rising->IsAlive());
    EXPECT_FLOAT_EQ(rising->GetText().GetAlpha(e_ValueTerm::Combined), 1.0f);

    RefCounterPtr<TFlyingText> drifting = Get<TFlyingText>("Drifting");
    const PointT<float> start = drifting->GetText().Placement().GetPosition(false);
    // Drifting has no FadeSpeed: at 30 a second it moves 15 to the right in 0.5 s and stays alive.
    drifting->CalcScene(0.5f);
    EXPECT_EQ(drifting->GetText().Placement().GetPosition(false), PointT<float>(start.x + 15.0f, start.y));
    EXPECT_TRUE(drifting->IsAlive());
}

} // namespace
} // namespace zyn
