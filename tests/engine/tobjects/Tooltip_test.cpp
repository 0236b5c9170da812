/*
 * Checks the tooltip against a Shop screen whose description the fixture writes to a data folder,
 * along with white piece bitmaps and a fixed font. The tests cover the show delay and fade-in, how
 * the panel is sized from its texts and hung from the binding point, where headers go, the
 * one-tooltip-at-a-time rule kept by TooltipSentry, descriptions that never show, and that drawing
 * leaves the renderer's projection as it found it. Time is stepped with Frame, which advances the
 * clocks, recalculates the screen and draws only the tooltip, so a non-empty draw log means the
 * tooltip is visible.
 */
#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/TScreen.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TText.h"
#include "engine/tobjects/Tooltip.h"
#include "engine/tobjects/TooltipSentry.h"

#include "support/GameDataFolder.h"
#include "support/ScreenSetup.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

// The pieces: body 200x100, right border 6 wide, bottom border 4 high, corner 6x4. The font
// advances 10 units a character and is 20 high.
const char c_Pieces[] = R"(
    <TImage>
      <Body><Source>gfx/tip/body</Source><Position>left 0, top 0</Position></Body>
      <Right><Source>gfx/tip/right</Source><Position>left 0, top 0</Position></Right>
      <Bottom><Source>gfx/tip/bottom</Source><Position>left 0, top 0</Position></Bottom>
      <Corner><Source>gfx/tip/corner</Source><Position>left 0, top 0</Position></Corner>
    </TImage>)";

// Header sits at top 2 and is one 20 high line, so Text starts at 22; with one line of text the
// area is 22 + 20 = 42 high, and the 5 margin on both sides adds 10 to the width.
const char c_Texts[] = R"(
    <TText>
      <TText><Source>gfx/fonts/Fixed</Source><WordWrap>0</WordWrap><Width>400</Width></TText>
      <Header><Position>left 5, top 2</Position></Header>
      <Text><Position>left 5, top 22</Position></Text>
    </TText>)";

std::string Screens()
{
    // Shop's description uses binding point (0.5, 1), which puts the middle of the panel's bottom
    // edge at the anchor. It shows after 0.5 s and fades in over 0.25 s. Plain has no Tooltip
    // element at all.
    return std::string("<screens><Shop><Tooltip><BindingPos>0.5,1</BindingPos>"
                       "<Properties><ShowDelay>0.5</ShowDelay><FadeInTime>0.25</FadeInTime></Properties>") +
           c_Pieces + c_Texts + "</Tooltip></Shop><Plain/></screens>";
}

std::string Tooltips()
{
    // NoHeader has all four pieces, only a Text and a three-number binding point. NoCorner has
    // only a body image, which keeps it from ever showing.
    return std::string("<tips><NoHeader><BindingPos>1, 2, 3</BindingPos>") + c_Pieces +
           "<TText><Text><Source>gfx/fonts/Fixed</Source><WordWrap>0</WordWrap></Text></TText></NoHeader>"
           "<NoCorner><TImage><Body><Source>gfx/tip/body</Source></Body></TImage>"
           "<TText><Text><Source>gfx/fonts/Fixed</Source></Text></TText></NoCorner></tips>";
}

class TooltipTest : public ::testing::Test {
protected:
    TooltipTest()
    {
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/screens.xml", Screens());
        data.Write("xml/tips.xml", Tooltips());
        test::WriteFixedFont(data, "gfx/fonts/Fixed", test::PrintableAscii());
        const struct {
            const char * name;
            int width;
            int height;
        } pieces[] = {{"body", 200, 100}, {"right", 6, 100}, {"bottom", 200, 4}, {"corner", 6, 4}};
        for (const auto & piece : pieces) {
            data.Write(std::string("gfx/tip/") + piece.name + ".bmp",
                       test::BmpBytes(*test::MakeFilled(piece.width, piece.height, Color(255, 255, 255, 255))));
        }
        // Shop is made active so tooltips on it can show; the destructor deactivates it, which
        // also hides a tooltip still shown.
        screen = new TScreen(*setup.context, ProgressInfo::NoProgress(),
                             TScreenSettings(XmlPath("screens/Shop"), e_TScreenType::Screen, nullptr));
        screen->SetActive(true);
    }
    ~TooltipTest() override { screen->SetActive(false); }

    // One frame of dt: the screen's calculation, then the tooltip's drawing; whether it drew.
    bool Frame(Tooltip & tooltip, float dt = 0.125f)
    {
        setup.AdvanceClocks(dt);
        screen->CalcScene();
        setup.renderer->ClearLogs();
        setup.renderer->BeginScene();
        tooltip.Render();
        setup.renderer->EndScene();
        return !setup.renderer->GetDrawLog().empty();
    }

    static RectT<float> RectOf(const TObject & object) { return object.GetGraphic()->GetPlacementRect(true); }
    // The panel's top-left corner; its size is that of the text area and the borders.
    static PointT<float> TopLeft(const Tooltip & tooltip) { return tooltip.GetPanel()->Placement().GetPosition(true); }
    // Looks up a named piece by name and type among the panel's objects.
    template <class T>
    static RefCounterPtr<T> Piece(const Tooltip & tooltip, const std::string & name)
    {
        RefCounterPtr<T> piece;
        tooltip.GetPanel()->GetObjects().GetTypedObject(name, piece);
        return piece;
    }

    test::GameDataFolder data;
    test::ScreenSetup setup;
    RefCounterPtr<TScreen> screen;
};

TEST_F(TooltipTest, ItWaitsForTheDelayThenFadesInUpToFullAlpha)
{
    // An empty name takes the description from the screen's own Tooltip element.
    Tooltip tooltip(*screen, std::string());
    tooltip.SetTooltipPos(PointT<float>(400.0f, 300.0f));
    tooltip.ShowTooltip("abcdef", std::string());
    EXPECT_TRUE(tooltip.IsTooltipShown());
    const struct {
        bool drawn;
        float alpha;
    } frames[] = {{false, 0.0f}, {false, 0.0f}, {false, 0.0f}, {true, 0.5f}, {true, 1.0f}, {true, 1.0f}};
    int frame = 0;
    for (const auto & expected : frames) {
        ++frame;
        EXPECT_EQ(Frame(tooltip), expected.drawn) << frame;
        EXPECT_FLOAT_EQ(tooltip.GetPanel()->GetAlpha(e_ValueTerm::Term0), expected.alpha) << frame;
    }
    // The same texts again change nothing; other texts or a new binding point wait again.
    tooltip.ShowTooltip("abcdef", std::string());
    EXPECT_TRUE(Frame(tooltip));
    tooltip.SetTooltipBindPos(PointT<float>(0.5f, 1.0f));
    EXPECT_TRUE(Frame(tooltip));
    // A binding point other than the current (0.5, 1) restarts the wait, so this frame draws
    // nothing.
    tooltip.SetTooltipBindPos(PointT<float>(0.0f, 0.0f));
    EXPECT_FALSE(Frame(tooltip));
    tooltip.ShowTooltip("other", std::string());
    // New text resets the alpha at once, before any frame runs.
    EXPECT_FLOAT_EQ(tooltip.GetPanel()->GetAlpha(e_ValueTerm::Term0), 0.0f);
}

TEST_F(TooltipTest, ThePanelFitsItsTextsAndHangsFromTheBindingPoint)
{
    Tooltip tooltip(*screen, std::string());
    // No SetTooltipPos here: the anchor follows the mouse.
    setup.window->GetMouseInput().SetMousePosition(PointT<int>(400, 300));
    tooltip.ShowTooltip("abcdef", "Hi");
    Frame(tooltip);
    // Text area: 2 x 5 + 60 wide, 22 + 20 high; the borders add 6 and 4.
    EXPECT_EQ(TopLeft(tooltip), PointT<float>(362.0f, 254.0f));
    RefCounterPtr<TImage> body = Piece<TImage>(tooltip, "Body");
    // The body is clipped to the text area; the right border keeps its 6 width and takes the
    // area's 42 height.
    EXPECT_EQ(body->GetSprite()->GetClipRect(), RectT<int>(0, 0, 70, 42));
    RefCounterPtr<TImage> right = Piece<TImage>(tooltip, "Right");
    EXPECT_EQ(right->GetSprite()->GetClipRect(), RectT<int>(0, 0, 6, 42));
    // The right border starts at 362 + 70, and the bottom border at 254 + 42.
    EXPECT_EQ(RectOf(*right).left, 432.0f);
    EXPECT_EQ(RectOf(*Piece<TImage>(tooltip, "Bottom")).top, 296.0f);
    const RectT<float> corner = RectOf(*Piece<TImage>(tooltip, "Corner"));
    EXPECT_EQ(PointT<float>(corner.left, corner.top), PointT<float>(432.0f, 296.0f));
    EXPECT_EQ(Piece<TText>(tooltip, "Header")->GetText().GetText(), "Hi");
    EXPECT_EQ(Piece<TText>(tooltip, "Text")->GetText().GetText(), "abcdef");

    // Near the right edge it is moved left to end at the screen's edge, unless allowed out.
    setup.window->GetMouseInput().SetMousePosition(PointT<int>(790, 30));
    Frame(tooltip);
    // Unclamped it would be (790 - 38, 30 - 46) = (752, -16). It is moved left to 800 - 76 = 724
    // and down to 0, so the corner ends at 800.
    EXPECT_EQ(TopLeft(tooltip), PointT<float>(724.0f, 0.0f));
    EXPECT_EQ(RectOf(*Piece<TImage>(tooltip, "Corner")).right, 800.0f);
    tooltip.AllowOffScreen(true);
    Frame(tooltip);
    EXPECT_EQ(TopLeft(tooltip), PointT<float>(752.0f, -16.0f));
}

TEST_F(TooltipTest, HeadersGoWhereTheDescriptionHasThem)
{
    Tooltip withHeader(*screen, std::string());
    withHeader.ShowTooltip("text", std::string());
    // With only one text, the description's Header gets it and Text stays empty.
    EXPECT_EQ(Piece<TText>(withHeader, "Header")->GetText().GetText(), "text");
    EXPECT_EQ(Piece<TText>(withHeader, "Text")->GetText().GetText(), "");
    // Hidden so that the next tooltip is not refused by the one-at-a-time rule.
    withHeader.HideTooltip();

    Tooltip withoutHeader(*screen, "tips/NoHeader");
    withoutHeader.ShowTooltip("text", "header");
    EXPECT_EQ(Piece<TText>(withoutHeader, "Text")->GetText().GetText(), "text");
    // "1, 2, 3" is no binding point: the top-left corner lies at the anchor.
    withoutHeader.SetTooltipPos(PointT<float>(100.0f, 100.0f));
    Frame(withoutHeader);
    EXPECT_EQ(TopLeft(withoutHeader), PointT<float>(100.0f, 100.0f));
}

TEST_F(TooltipTest, OneTooltipAtATimeAndHiddenWithItsScreen)
{
    Tooltip first(*screen, std::string());
    Tooltip second(*screen, "tips/NoHeader");
    first.ShowTooltip("one", std::string());
    second.ShowTooltip("two", std::string());
    // While the first is shown the second is refused, and the sentry keeps pointing at the first.
    EXPECT_FALSE(second.IsTooltipShown());
    EXPECT_EQ(TooltipSentry::Instance().GetShownTooltip(), &first);
    first.HideTooltip();
    second.ShowTooltip("two", std::string());
    EXPECT_TRUE(second.IsTooltipShown());

    // Deactivating the owning screen hides the shown tooltip and clears the sentry. The screen is
    // reactivated for the rest of the test and for the fixture's destructor.
    screen->SetActive(false);
    EXPECT_FALSE(second.IsTooltipShown());
    EXPECT_EQ(TooltipSentry::Instance().GetShownTooltip(), nullptr);
    screen->SetActive(true);

    // Empty texts hide it as well.
    second.ShowTooltip("two", std::string());
    second.ShowTooltip(std::string(), std::string());
    EXPECT_FALSE(second.IsTooltipShown());
}

TEST_F(TooltipTest, AnIncompleteOrMissingDescriptionNeverShows)
{
    RefCounterPtr<TScreen> plain = new TScreen(*setup.context, ProgressInfo::NoProgress(),
                                               TScreenSettings(XmlPath("screens/Plain"), e_TScreenType::Screen, nullptr));
    // Neither description is usable: NoCorner lacks pieces, and Missing is absent from tips.xml.
    // So no panel is built, nothing shows and nothing is drawn.
    for (const char * name : {"tips/NoCorner", "tips/Missing"}) {
        Tooltip tooltip(*screen, name);
        tooltip.ShowTooltip("text", std::string());
        EXPECT_FALSE(tooltip.IsTooltipShown()) << name;
        EXPECT_EQ(tooltip.GetPanel(), nullptr) << name;
        EXPECT_FALSE(Frame(tooltip)) << name;
    }
    // An empty name on a screen without a Tooltip element finds no description either.
    Tooltip none(*plain, std::string());
    none.ShowTooltip("text", std::string());
    EXPECT_FALSE(none.IsTooltipShown());
    EXPECT_EQ(TooltipSentry::Instance().GetShownTooltip(), nullptr);
}

TEST_F(TooltipTest, DrawingUsesTheScreensProjectionAndRestoresThePrevious)
{
    Tooltip tooltip(*screen, std::string());
    tooltip.ShowTooltip("abc", std::string());
    // A one-second step is past both the delay and the fade, so the later frame draws.
    Frame(tooltip, 1.0f);
    // Setting null returns the current projection, which is put straight back before drawing.
    RefCounterPtr<WorldProjection> previous = setup.renderer->SetWorldProjection(nullptr);
    setup.renderer->SetWorldProjection(previous.Get());
    EXPECT_TRUE(Frame(tooltip));
    // Swapping again returns what was current after drawing, which must be the projection from
    // before it.
    RefCounterPtr<WorldProjection> after = setup.renderer->SetWorldProjection(previous.Get());
    EXPECT_EQ(after, previous);
}

} // namespace
} // namespace zyn
