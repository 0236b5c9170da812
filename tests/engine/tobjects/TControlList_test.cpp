/*
 * Checks that the control list of a TObjectList passes button events to a sink added through
 * GetControls(). It covers clicks and state changes of the list's buttons and of a panel's inner
 * button, listeners that follow objects as they are added, loaded on demand or released, blocked
 * delivery, and a button kept after its list is gone. Before each test the fixture writes the
 * probe framework and the screens, builds the Menu list and attaches the event log.
 */
#include "engine/tobjects/TControlList.h"
#include "engine/tobjects/TObjectList.h"

#include "support/GameDataFolder.h"
#include "support/ProbeControls.h"
#include "support/ProbeTObjects.h"
#include "support/ScreenSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using test::ProbeButton;

// Later is load-on-demand, so it starts without its real button; the Extra screen's Added button
// is loaded into a separate list by only one test.
const char c_Screens[] = R"(<screens><Menu>
  <TProbeButton><OK/><Later><LoadOnDemand>1</LoadOnDemand></Later></TProbeButton>
  <TProbe><Picture/></TProbe>
  <TProbePanel><Panel><TProbeButton><Inner/></TProbeButton></Panel></TProbePanel>
</Menu>
<Extra><TProbeButton><Added/></TProbeButton></Extra></screens>)";

class TControlListTest : public ::testing::Test {
protected:
    TControlListTest()
    {
        data.Write("xml/framework.xml", test::c_ProbeButtonFramework);
        data.Write("xml/screens.xml", c_Screens);
        list = TObjectList::Create(*screen, XmlPath("screens/Menu"), ProgressInfo::NoProgress());
        list->GetControls().AddSink(events);
    }

    // Throws when the list holds no ProbeButton of that name, since GetTypedObject is called
    // without its optional flag.
    RefCounterPtr<ProbeButton> Button(const std::string & name, const TObjectList & in) const
    {
        RefCounterPtr<ProbeButton> button;
        in.GetTypedObject(name, button);
        return button;
    }

    // First: it starts the engine's singletons afresh.
    test::GameDataFolder data;
    test::ScreenSetup setup;
    test::ProbeTypes probes;
    test::ProbeControlTypes controls;
    // Made from setup's context, so it must stay declared after setup; members are built in
    // declaration order.
    RefCounterPtr<Screen> screen{new Screen(*setup.context)};
    RefCounterPtr<TObjectList> list;
    test::ControlEventLog events;
};

TEST_F(TControlListTest, ControlsAndPanelContentsReachTheListenerOnce)
{
    Button("OK", *list)->Click();
    Button("OK", *list)->ChangeState(e_TButtonState::Pressed);
    RefCounterPtr<test::ProbePanel> panel;
    list->GetTypedObject("Panel", panel);
    Button("Inner", panel->GetObjects())->Click();
    EXPECT_THAT(events.lines, ElementsAre("Click OK", "State OK 3", "Click Inner"));
}

TEST_F(TControlListTest, ListenersFollowTheObjectsOfTheList)
{
    RefCounterPtr<TObjectList> extra = TObjectList::Create(*screen, XmlPath("screens/Extra"), ProgressInfo::NoProgress());
    RefCounterPtr<ProbeButton> added = Button("Added", *extra);
    // Both the objects added from extra and the Later button loaded in place of its proxy are
    // expected to report to the list's sink.
    AddObjects(extra->GetObjectVector(), *list);
    TObjectList::Objects loaded;
    ASSERT_TRUE(list->LoadObjects("Later", &loaded));
    added->Click();
    Button("Later", *list)->Click();

    RefCounterPtr<ProbeButton> ok = Button("OK", *list);
    list->ReleaseObject(ok.Get());
    // Once released from the list, OK no longer reaches the sink, so this click adds no line.
    ok->Click();
    // A released button that lives on in another list reports there only.
    list->ReleaseObject(added.Get());
    extra->GetControls();
    added->Click();
    EXPECT_THAT(events.lines, ElementsAre("Click Added", "Click Later"));
}

TEST_F(TControlListTest, BlockedSourceDeliversNothing)
{
    list->GetControls().BlockEvents(true);
    Button("OK", *list)->Click();
    list->GetControls().BlockEvents(false);
    Button("OK", *list)->Click();
    EXPECT_THAT(events.lines, ElementsAre("Click OK"));
}

TEST_F(TControlListTest, ButtonsOutliveTheirList)
{
    RefCounterPtr<ProbeButton> ok = Button("OK", *list);
    list->GetControls().RemoveSink(events);
    // The list is dropped while the button is kept; the later click must reach no sink.
    list = nullptr;
    ok->Click();
    EXPECT_TRUE(events.lines.empty());
}

} // namespace
} // namespace zyn
