/*
 * Tests the shared behaviour of TObjects, how their placement is loaded, and the type registry,
 * building each object from a small XML document. The fixture owns a screen that stays active for
 * the whole test. NodeOf parses a document and returns one child node, and the probe objects and
 * controls are built from it. Input tests send events through the screen's own mouse and touch
 * sources, then read the counters that the probe control keeps. Placement and registry tests run
 * without the fixture and call free functions or the registry instance directly.
 */
#include "engine/graphics/drawables/FillRect.h"
#include "engine/resources/Locale.h"
#include "engine/tobjects/TObjectPlacement.h"
#include "engine/tobjects/TObjectRegistry.h"

#include "support/ProbeTObjects.h"
#include "support/ScreenSetup.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

using test::ProbeTControl;
using test::ProbeTObject;

// The node of the object element at path below the root of the document.
RefCounterPtr<SettingsNode> NodeOf(const std::string & xml, const std::string & path)
{
    RefCounterPtr<SettingsNode> root(new SettingsNode(SettingsNode::DataNodes{test::ParseXml(xml)}, nullptr));
    RefCounterPtr<SettingsNode> child;
    // Callers dereference the result, so every path a test passes must name an element that exists
    // under the root.
    root->GetExistingChild(path, false, child);
    return child;
}

class TObjectTest : public ::testing::Test {
protected:
    // The screen is deactivated in the destructor body, which runs before the setup and screen
    // members are destroyed.
    TObjectTest() { screen->SetActive(true); }
    ~TObjectTest() override { screen->SetActive(false); }

    RefCounterPtr<ProbeTObject> MakeObject(const std::string & xml, const std::string & path)
    {
        return new ProbeTObject(*screen, *NodeOf(xml, path));
    }
    RefCounterPtr<ProbeTControl> MakeControl(const std::string & name)
    {
        // The name is both the element and its path, so MakeControl("OK") gives a control named
        // OK, which the tutorial test matches against its list.
        return new ProbeTControl(*screen, *NodeOf("<TButton><" + name + "/></TButton>", name));
    }
    // One mouse enter, one button press and one touch through the screen's sources.
    void SendInput()
    {
        MouseInput & mouse = setup.window->GetMouseInput();
        // Both mouse events hit (1, 1). A control that hears them adds 2 to mouseEvents, and the
        // touch adds 1 to touchEvents.
        screen->GetMouseInput().Signal(&MouseInputEventSink::OnMouseEnter, mouse, MouseHitTestInfo(PointT<int>(1, 1)));
        screen->GetMouseInput().Signal(&MouseInputEventSink::OnMouseButtonDown, mouse,
                                       MouseInputButtonEvent(e_MouseButton::Left, MouseHitTestInfo(PointT<int>(1, 1))));
        screen->GetTouchInput().Signal(&TouchInputEventSink::OnTouchesBegan, setup.window->GetTouchInput(),
                                       std::vector<TouchInfo>());
    }

    test::ScreenSetup setup;
    // Declared after setup, so it is built from setup's context and destroyed before it.
    RefCounterPtr<Screen> screen{new Screen(*setup.context)};
};

TEST_F(TObjectTest, FlagsDefaultAndFollowTheParent)
{
    // An element without Enabled or Optional keys is enabled and not optional, while B sets both
    // flags the other way.
    RefCounterPtr<ProbeTObject> plain = MakeObject("<TImage><A/></TImage>", "A");
    RefCounterPtr<ProbeTObject> marked =
        MakeObject("<TImage><B><Enabled>0</Enabled><Optional>1</Optional></B></TImage>", "B");
    EXPECT_TRUE(plain->IsEnabled());
    EXPECT_FALSE(plain->IsOptional());
    EXPECT_FALSE(marked->IsEnabled());
    EXPECT_TRUE(marked->IsOptional());
    EXPECT_EQ(plain->GetObjectName(), "A");

    // While attached, the parent's enabled flag decides the result, and plain's own flag is
    // ignored.
    RefCounterPtr<test::ProbeParent> panel(new test::ProbeParent);
    plain->SetParent(panel.Get());
    panel->enabled = false;
    EXPECT_FALSE(plain->IsEnabled());
    panel->enabled = true;
    EXPECT_TRUE(plain->IsEnabled());
}

TEST_F(TObjectTest, RelativePositionsUseTheParentOrTheScreen)
{
    RefCounterPtr<ProbeTObject> object = MakeObject("<TImage><A/></TImage>", "A");
    RectT<float> screenRect;
    // With no parent the origins come from the screen rect, so Right, Top turns (-10, 5) into
    // (right - 10, top + 5).
    screen->GetScreenRect(screenRect);
    PointT<float> point(-10.0f, 5.0f);
    object->AdjustPosition(e_RelPos::Right, e_RelPos::Top, point);
    EXPECT_EQ(point, PointT<float>(screenRect.right - 10.0f, screenRect.top + 5.0f));

    RefCounterPtr<test::ProbeParent> panel(new test::ProbeParent);
    panel->rect = RectT<float>(100.0f, 50.0f, 300.0f, 150.0f);
    object->SetParent(panel.Get());
    point = PointT<float>(-10.0f, 0.0f);
    // For the parent rect 100..300 by 50..150, Right gives 300 - 10 = 290 and CenterVertical gives
    // (50 + 150) / 2 + 0 = 100.
    object->AdjustPosition(e_RelPos::Right, e_RelPos::CenterVertical, point);
    EXPECT_EQ(point, PointT<float>(290.0f, 100.0f));
    point = PointT<float>(5.0f, 5.0f);
    // Absolute on both axes leaves the point as given, even with a parent attached.
    object->AdjustPosition(e_RelPos::Absolute, e_RelPos::Absolute, point);
    EXPECT_EQ(point, PointT<float>(5.0f, 5.0f));
}

TEST_F(TObjectTest, OnlyPermanentLanguageChangesReloadResources)
{
    RefCounterPtr<ProbeTObject> object = MakeObject("<TText><A/></TText>", "A");
    Locale & locale = Locale::Instance();
    // A change signalled with true leaves localeUpdates at 0, and only the one signalled with
    // false is counted.
    locale.GetEventSource(false).Signal(&LocaleEventSink::OnLanguageChange, locale, true);
    EXPECT_EQ(object->localeUpdates, 0);
    locale.GetEventSource(false).Signal(&LocaleEventSink::OnLanguageChange, locale, false);
    EXPECT_EQ(object->localeUpdates, 1);
}

TEST_F(TObjectTest, ControlsHearTheMouseOnlyWhileInteractive)
{
    RefCounterPtr<ProbeTControl> control = MakeControl("OK");
    SendInput();
    EXPECT_EQ(control->mouseEvents, 2);
    EXPECT_EQ(control->touchEvents, 1);

    RefCounterPtr<test::ProbeParent> panel(new test::ProbeParent);
    // A non-interactive parent blocks both mouse and touch, so the counters stay at 2 and 1.
    panel->interactive = false;
    control->SetParent(panel.Get());
    SendInput();
    EXPECT_EQ(control->mouseEvents, 2);
    EXPECT_EQ(control->touchEvents, 1);
    // The parent is detached so that the next checks depend only on the screen state.
    control->SetParent(nullptr);

    // An inactive screen also keeps mouse events from the control. Disabling the control makes it
    // non-interactive even on an active screen.
    screen->SetActive(false);
    SendInput();
    EXPECT_EQ(control->mouseEvents, 2);
    screen->SetActive(true);
    control->SetEnabled(false);
    EXPECT_FALSE(control->IsMouseInteractive());
}

TEST_F(TObjectTest, KeyboardFocusIsLetGoWhenTheControlDies)
{
    RefCounterPtr<ProbeTControl> control = MakeControl("Name");
    control->SetKeyboardFocus();
    EXPECT_TRUE(control->HasKeyboardFocus());
    EXPECT_NE(screen->GetKeyboardFocus().GetFocus(), nullptr);
    // Dropping the last reference destroys the control, and the screen's focus must already be
    // cleared by then.
    control = nullptr;
    EXPECT_EQ(screen->GetKeyboardFocus().GetFocus(), nullptr);
}

TEST_F(TObjectTest, TutorialModeLeavesOnlyListedControlsInteractive)
{
    RefCounterPtr<ProbeTControl> ok = MakeControl("OK");
    RefCounterPtr<ProbeTControl> lower = MakeControl("ok");
    TutorialMode & tutorial = setup.context->GetTutorialMode();
    // With tutorial mode on and no controls listed, no control is interactive.
    tutorial.SetEnabled(true);
    EXPECT_FALSE(ok->IsMouseInteractive());
    // Matching is case sensitive: "OK" enables ok, but the control named "ok" stays blocked and
    // gets no events.
    tutorial.SetTutorialControls({"OK"});
    EXPECT_TRUE(ok->IsMouseInteractive());
    EXPECT_FALSE(lower->IsMouseInteractive());
    SendInput();
    EXPECT_EQ(ok->mouseEvents, 2);
    EXPECT_EQ(lower->mouseEvents, 0);

    // Turning tutorial mode off and on again clears the list, so OK is blocked once more.
    tutorial.SetEnabled(false);
    tutorial.SetEnabled(true);  // the list is gone
    EXPECT_FALSE(ok->IsMouseInteractive());
    // The prevent-quit flag makes OK interactive despite the empty list. Leaving tutorial mode
    // then frees the lower-case control too.
    setup.context->SetPreventQuitFlag(true);
    EXPECT_TRUE(ok->IsMouseInteractive());
    setup.context->SetPreventQuitFlag(false);
    tutorial.SetEnabled(false);
    EXPECT_TRUE(lower->IsMouseInteractive());
}

TEST(TObjectPlacementTest, PlacementKeysFillThePlacement)
{
    RectPlacement placement;
    // Term1 is set beforehand to show that loading overwrites only what the keys name. Position
    // fills the origin and Term0, and Term1 keeps (7, 7).
    placement.SetPosition(7.0f, 7.0f, e_ValueTerm::Term1);
    LoadRectPlacement(*NodeOf("<TImage><A><MaintainIntegerPosition>0</MaintainIntegerPosition>"
                              "<Center>center</Center><Position>right -10,bottom 5</Position>"
                              "<Translation>3,4</Translation></A></TImage>",
                              "A"),
                      placement);
    EXPECT_FALSE(placement.GetMaintainIntegerPosition());
    EXPECT_EQ(placement.GetCenter(), PointT<float>(0.5f, 0.5f));
    EXPECT_EQ(placement.GetPositionOrigin(), RelPosOrigin(e_RelPos::Right, e_RelPos::Bottom));
    EXPECT_EQ(placement.GetPositionTerm(e_ValueTerm::Term0), PointT<float>(-10.0f, 5.0f));
    EXPECT_EQ(placement.GetPositionTerm(e_ValueTerm::Term1), PointT<float>(7.0f, 7.0f));
    EXPECT_EQ(placement.GetTranslationTerm(e_ValueTerm::Term0), PointT<float>(3.0f, 4.0f));

    // With a 64x32 size, CenterXY 32,16 in pixels becomes (32/64, 16/32) = (0.5, 0.5).
    LoadRectPlacement(*NodeOf("<TImage><A><CenterXY>32,16</CenterXY></A></TImage>", "A"), placement, 64.0f, 32.0f);
    EXPECT_EQ(placement.GetCenter(), PointT<float>(0.5f, 0.5f));
    // Named sides map to fractions, so right,bottom gives (1, 1).
    LoadRectPlacement(*NodeOf("<TImage><A><Center>right,bottom</Center></A></TImage>", "A"), placement, 64.0f, 32.0f);
    EXPECT_EQ(placement.GetCenter(), PointT<float>(1.0f, 1.0f));
}

// A translation beyond its row is used as written, each of its numbers.
TEST(TObjectPlacementTest, ATranslationBeyondItsRowIsUsedAsWritten)
{
    const struct {
        const char * written;
        PointT<float> used;
    } cases[] = {{"0, 200000", {0.0f, 200000.0f}},
                 {"abs 5, abs -100001", {5.0f, -100001.0f}},
                 {"-150000, 3", {-150000.0f, 3.0f}}};
    // Each case loads into a fresh placement, so no earlier term carries over. An "abs" prefix is
    // accepted and the number is kept unchanged.
    for (const auto & c : cases) {
        RectPlacement placement;
        LoadRectPlacement(*NodeOf(std::string("<TImage><A><Translation>") + c.written + "</Translation></A></TImage>",
                                  "A"),
                          placement);
        EXPECT_EQ(placement.GetTranslationTerm(e_ValueTerm::Term0), c.used) << c.written;
    }
}

TEST(TObjectPlacementTest, ChangingTheCenterKeepsTheGraphicInPlace)
{
    test::ScreenSetup setup;
    // A 50x20 rect at (100, 100) whose center starts at (0, 0).
    RefCounterPtr<FillRect> rect(new FillRect(*setup.renderer, 50.0f, 20.0f, Color()));
    rect->Placement().SetPosition(100.0f, 100.0f, e_ValueTerm::Term0);
    // A node without ChangeCenter leaves the center as it was.
    ChangePlacementCenter(*NodeOf("<TImage><A/></TImage>", "A"), *rect);
    EXPECT_EQ(rect->Placement().GetCenter(), PointT<float>(0.0f, 0.0f));
    // Moving the center to (0.5, 0.5) shifts the position by half the size, to (100 + 25, 100 +
    // 10) = (125, 110), so the drawn rect stays at 100..150 by 100..120.
    ChangePlacementCenter(*NodeOf("<TImage><A><ChangeCenter>center</ChangeCenter></A></TImage>", "A"), *rect);
    EXPECT_EQ(rect->Placement().GetCenter(), PointT<float>(0.5f, 0.5f));
    EXPECT_EQ(rect->Placement().GetPositionTerm(e_ValueTerm::Term0), PointT<float>(125.0f, 110.0f));
    EXPECT_EQ(rect->GetPlacementRect(false), RectT<float>(100.0f, 100.0f, 150.0f, 120.0f));
}

TEST(TObjectRegistryTest, TypeNameRule)
{
    // By these cases a name needs a capital T followed by a capital, digit or underscore. An empty
    // name, a lone T, a lower-case second letter or a lower-case t all fail.
    const std::pair<const char *, bool> cases[] = {
        {"", false},        {"T", false},      {"TObjects", true}, {"TButton", true}, {"T_", true},
        {"T2", true},       {"Tooltip", false}, {"Transparent", false}, {"tButton", false},
    };
    for (const auto & [name, expected] : cases) {
        EXPECT_EQ(TObjectRegistry::IsTObjectTypeName(name), expected) << name;
    }
}

TEST(TObjectRegistryTest, FirstRegisteredFactoryOfANameWins)
{
    TObjectRegistry & registry = TObjectRegistry::Instance();
    test::ProbeTypes probes;
    auto * second = new test::ProbeFactory<ProbeTObject>("TProbe");
    // The factory found for TProbe is not second, so registering under a taken name does not
    // replace the first factory, and a null registration changes nothing.
    registry.RegisterFactory(second);
    registry.RegisterFactory(nullptr);
    TObjectFactory * first = registry.GetFactory("TProbe");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // Lookups are case sensitive.
    EXPECT_EQ(registry.GetFactory("tprobe"), nullptr);
    // Unregistering an unknown name leaves the others in place. Unregistering TProbe removes the
    // first factory and exposes second.
    registry.UnregisterFactory("TNothing");
    EXPECT_EQ(registry.GetFactory("TProbe"), first);
    registry.UnregisterFactory("TProbe");
    EXPECT_EQ(registry.GetFactory("TProbe"), second);
}

} // namespace
} // namespace zyn
