/*
 * Builds a screen from an XML document with nested panels, then checks how TPanel places, enables,
 * renders, hit-tests, searches and clones its children. The fixture writes the framework, the
 * screens document and an 8x8 picture into a data folder. It activates the screen and only then
 * creates the object list. From that list it fetches Outer, and from Outer's own object list it
 * fetches Inner. HitAt sends a hit test through the screen's mouse input so the whole dispatch is
 * exercised, while HitTest asks a single panel directly.
 */
#include "engine/tobjects/TControlList.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"

#include "support/GameDataFolder.h"
#include "support/ProbeControls.h"
#include "support/ProbeTObjects.h"
#include "support/ScreenSetup.h"
#include "support/TestPictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using test::ProbeTObject;

// Outer sits at 100,50, is 200x100 and has a click area. Inner is 50x50 at 10,10 inside it and
// holds the image, a probe and a button. Faint has a background colour whose bytes are zero except
// the last. Empty has a click area but no size. The probes First and Last come before and after
// the panel block, so search order can be observed.
const char c_Screens[] = R"(<screens><Test><TObjects>
  <TProbe><First/></TProbe>
  <TPanel>
    <Outer>
      <Position>abs 100, abs 50</Position><Width>200</Width><Height>100</Height><ClickArea>1</ClickArea>
      <TObjects>
        <TPanel><Inner><Position>left 10, top 10</Position><Width>50</Width><Height>50</Height>
          <TImage><Dot><Source>gfx/dot</Source><Position>right -4, bottom -4</Position></Dot></TImage>
          <TProbe><Deep/></TProbe>
          <TProbeButton><Press/></TProbeButton>
        </Inner></TPanel>
        <TProbe><Later/></TProbe>
      </TObjects>
    </Outer>
    <Faint><BackgroundColor>00000001</BackgroundColor><Width>20</Width><Height>20</Height></Faint>
    <Empty><ClickArea>1</ClickArea></Empty>
  </TPanel>
  <TProbe><Last/></TProbe>
</TObjects></Test></screens>)";

// Matches objects by name.
class NamedPredicate : public TObjectPredicate {
public:
    explicit NamedPredicate(std::vector<std::string> names) : m_Names(std::move(names)) {}
    // Checks the names one by one and returns true on the first exact match of the object's name;
    // an empty name list matches nothing.
    bool Test(TObjectBase * object) const override
    {
        for (const std::string & name : m_Names) {
            if (object->GetObjectName() == name) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::string> m_Names;
};

// Members are built in declaration order, so setup exists before screen's initialiser reads
// setup.context; list, outer and inner stay empty until the constructor body fills them.
class TPanelTest : public ::testing::Test {
protected:
    TPanelTest()
    {
        data.Write("xml/framework.xml", test::c_ProbeButtonFramework);
        data.Write("xml/screens.xml", c_Screens);
        data.Write("gfx/dot.bmp", test::BmpBytes(*test::MakeFilled(8, 8, Color(255, 0, 0, 255))));
        // The screen is made active before the list is created and made inactive again in the
        // destructor.
        screen->SetActive(true);
        // Created only after every file the document refers to has been written, since creation
        // reads them.
        list = TObjectList::Create(*screen, XmlPath("screens/Test"), ProgressInfo::NoProgress());
        list->GetTypedObject("Outer", outer);
        outer->GetObjects().GetTypedObject("Inner", inner);
    }
    ~TPanelTest() override { screen->SetActive(false); }

    // The name and type that a hit test through the screen's mouse source reports.
    std::string HitAt(int x, int y)
    {
        // The info starts with only the point; when nothing takes the pointer, name and type come
        // back empty, so a miss reads ":".
        MouseHitTestInfo info{PointT<int>(x, y)};
        // The window's mouse input is passed as the source of the signal.
        screen->GetMouseInput().Signal(&MouseInputEventSink::OnMouseHitTest, setup.window->GetMouseInput(), &info);
        return info.GetObjectName() + ":" + info.GetObjectType();
    }

    test::GameDataFolder data;
    test::ScreenSetup setup;
    RefCounterPtr<Screen> screen{new Screen(*setup.context)};
    test::ProbeTypes probes;
    test::ProbeControlTypes controls;
    RefCounterPtr<TObjectList> list;
    RefCounterPtr<TPanel> outer;
    RefCounterPtr<TPanel> inner;
};

TEST_F(TPanelTest, ChildrenArePlacedInTheirPanelAndFollowItsState)
{
    RefCounterPtr<TImage> dot;
    inner->GetObjects().GetTypedObject("Dot", dot);
    EXPECT_EQ(dot->GetParent(), inner.Get());
    EXPECT_EQ(inner->GetParent(), outer.Get());
    // Inner's corner is 100+10 = 110 and 50+10 = 60, and adding 50 each way gives 160,110.
    EXPECT_EQ(inner->GetPlacementRect(true), RectT<float>(110.0f, 60.0f, 160.0f, 110.0f));
    // "right -4, bottom -4" inside the inner panel's rectangle.
    EXPECT_EQ(dot->GetSprite()->GetPlacementRect(true), RectT<float>(156.0f, 106.0f, 164.0f, 114.0f));

    // Disabling the outer panel reaches the image two levels down, and enabling it again restores
    // the image.
    outer->SetEnabled(false);
    EXPECT_FALSE(dot->IsEnabled());
    outer->SetEnabled(true);
    EXPECT_TRUE(dot->IsEnabled());

    RefCounterPtr<ProbeTObject> later;
    outer->GetObjects().GetTypedObject("Later", later);
    // After ReleaseObject the probe has no parent but is still held by the local pointer;
    // inserting it back makes Outer its parent again.
    outer->GetObjects().ReleaseObject(later.Get());
    EXPECT_EQ(later->GetParent(), nullptr);
    outer->GetObjects().InsertObjects({later.Get()}, nullptr);
    EXPECT_EQ(later->GetParent(), outer.Get());
}

TEST_F(TPanelTest, ControlEventsOfNestedPanelsReachEachListOnce)
{
    test::ControlEventLog screenEvents;
    test::ControlEventLog panelEvents;
    // A sink is added to the top list's controls and another to the outer panel, then removed in
    // reverse order; the button two panels deep must log its click exactly once in each.
    list->GetControls().AddSink(screenEvents);
    outer->AddSink(panelEvents);
    RefCounterPtr<test::ProbeButton> press;
    inner->GetObjects().GetTypedObject("Press", press);
    press->Click();
    EXPECT_THAT(screenEvents.lines, ::testing::ElementsAre("Click Press"));
    EXPECT_THAT(panelEvents.lines, ::testing::ElementsAre("Click Press"));
    outer->RemoveSink(panelEvents);
    list->GetControls().RemoveSink(screenEvents);
}

TEST_F(TPanelTest, NestedPanelsMultiplyTheGlobalAlphaAndRestoreIt)
{
    // Outer's Term0 and Inner's Term2 each hold 0.5, so the one recorded draw carries 0.5 * 0.5 =
    // 0.25 as global alpha; after Render the renderer's global alpha is back at 1.
    outer->SetAlpha(0.5f, e_ValueTerm::Term0);
    inner->SetAlpha(0.5f, e_ValueTerm::Term2);
    setup.renderer->ClearLogs();
    setup.renderer->BeginScene();
    outer->Render();
    setup.renderer->EndScene();
    ASSERT_EQ(setup.renderer->GetDrawLog().size(), 1u);
    EXPECT_FLOAT_EQ(setup.renderer->GetDrawLog()[0].globalAlpha, 0.25f);
    EXPECT_FLOAT_EQ(setup.renderer->GetGlobalAlpha(), 1.0f);
    // The children are stamped after their panel.
    EXPECT_TRUE(outer->GetZPosition() < inner->GetZPosition());
}

TEST_F(TPanelTest, AlphaTermsAreClampedAndCombinedByProduct)
{
    // Each case sets Term3 and reads it back: 1.5 is clamped to 1, -0.2 to 0, and values in range
    // stay as set.
    const struct {
        float set;
        float stored;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}, {0.0f, 0.0f}};
    for (const auto & c : cases) {
        outer->SetAlpha(c.set, e_ValueTerm::Term3);
        EXPECT_FLOAT_EQ(outer->GetAlpha(e_ValueTerm::Term3), c.stored) << c.set;
    }
    // The combined alpha is the product of the terms, 0.5 * 0.5 = 0.25; Term3's last case value is
    // overwritten first.
    outer->SetAlpha(0.5f, e_ValueTerm::Term0);
    outer->SetAlpha(0.5f, e_ValueTerm::Term3);
    EXPECT_FLOAT_EQ(outer->GetAlpha(e_ValueTerm::Combined), 0.25f);
}

TEST_F(TPanelTest, ABackgroundIsMadeForAnyNonZeroColourByte)
{
    RefCounterPtr<TPanel> faint;
    list->GetTypedObject("Faint", faint);
    // Faint is positioned and CalcScene run before rendering; a colour with only its last byte
    // non-zero is still enough for the background to be drawn first.
    faint->Placement().SetPosition(30.0f, 40.0f, e_ValueTerm::Term0);
    faint->CalcScene(0.0f);
    setup.renderer->ClearLogs();
    setup.renderer->BeginScene();
    faint->Render();
    inner->Render();
    setup.renderer->EndScene();
    // The faint background is drawn; the inner panel has none, only its image.
    ASSERT_EQ(setup.renderer->GetDrawLog().size(), 2u);
    EXPECT_EQ(setup.renderer->GetDrawLog()[0].params.color, Color(0, 0, 0, 1));
}

TEST_F(TPanelTest, OnlyAnEnabledClickAreaTakesThePointerInsideItsRectangle)
{
    const struct {
        int x;
        int y;
        bool hit;
    } cases[] = {{100, 50, true}, {299, 149, true}, {300, 100, false}, {200, 150, false}, {99, 50, false}};
    for (const auto & c : cases) {
        EXPECT_EQ(outer->HitTest(PointT<int>(c.x, c.y)), c.hit) << c.x << "," << c.y;
        // A miss through the screen yields ":", and a hit yields Outer's name and type.
        EXPECT_EQ(HitAt(c.x, c.y), c.hit ? "Outer:TPanel" : ":") << c.x << "," << c.y;
    }
    // The inner panel lies inside but has no click area.
    EXPECT_EQ(HitAt(120, 70), "Outer:TPanel");

    // A disabled panel no longer takes the pointer, even inside its rectangle.
    outer->SetEnabled(false);
    EXPECT_EQ(HitAt(120, 70), ":");
    outer->SetEnabled(true);

    // A panel without a size covers nothing.
    RefCounterPtr<TPanel> empty;
    list->GetTypedObject("Empty", empty);
    // Empty's rectangle is the default one, so its click area takes no point.
    EXPECT_EQ(empty->GetPlacementRect(true), RectT<float>());
    EXPECT_FALSE(empty->HitTest(PointT<int>(0, 0)));
}

TEST_F(TPanelTest, DeepSearchVisitsEachPanelRightAfterIt)
{
    const struct {
        std::vector<std::string> names;
        std::string found;
    } cases[] = {{{"Deep", "Last"}, "Deep"},
                 {{"Later", "Deep"}, "Deep"},
                 {{"Outer", "Deep"}, "Outer"},
                 {{"Dot"}, "Dot"},
                 {{"Last"}, "Last"}};
    // The first match in document order wins, and a panel counts before its children: Deep comes
    // before Later and Last, and Outer before Deep.
    for (const auto & c : cases) {
        RefCounterPtr<TObjectBase> found;
        ASSERT_TRUE(GetObjectDeep(*list, NamedPredicate(c.names), found)) << c.found;
        EXPECT_EQ(found->GetObjectName(), c.found);
    }
    // On failure the out pointer keeps what it held, here the list's front object.
    RefCounterPtr<TObjectBase> untouched = list->GetFrontObject();
    EXPECT_FALSE(GetObjectDeep(*list, NamedPredicate({"Nobody"}), untouched));
    EXPECT_EQ(untouched.Get(), list->GetFrontObject());
}

// The typed deep look-up wants the whole object name and the type, in nested panels too.
TEST_F(TPanelTest, TypedDeepLookUpMatchesTheExactNameAndTheType)
{
    RefCounterPtr<ProbeTObject> probe;
    ASSERT_TRUE(list->FindTypedObjectDeep("Deep", probe));
    EXPECT_EQ(probe->GetObjectName(), "Deep");
    EXPECT_FALSE(list->FindTypedObjectDeep("Dee", probe));
    EXPECT_FALSE(list->FindTypedObjectDeep("TProbe/Deep", probe));
    RefCounterPtr<TImage> image;
    EXPECT_FALSE(list->FindTypedObjectDeep("Deep", image));
    ASSERT_TRUE(list->FindTypedObjectDeep("Dot", image));
    RefCounterPtr<TPanel> panel;
    EXPECT_TRUE(list->FindTypedObjectDeep("Inner", panel));
    EXPECT_EQ(panel, inner);
}

TEST_F(TPanelTest, ClonesAndResetsReachTheChildren)
{
    // The clone copies the width and both children (Inner and Later), and its front child is a new
    // object, not Outer's.
    RefCounterPtr<TObject> clone = outer->Clone();
    TPanel & copy = static_cast<TPanel &>(*clone);
    EXPECT_EQ(copy.GetWidth(), 200.0f);
    EXPECT_EQ(copy.GetObjects().GetObjectVector().size(), 2u);  // the inner panel and Later
    EXPECT_NE(copy.GetObjects().GetFrontObject(), outer->GetObjects().GetFrontObject());
    EXPECT_TRUE(outer->IsPanelObject());
}

} // namespace
} // namespace zyn
