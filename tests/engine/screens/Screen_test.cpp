/*
 * Tests Screen through a probe screen built on a shared test base, whose fake window feeds keys
 * and mouse moves and whose renderer keeps clocks and screen positions. The probe records the keys
 * it hears by key name. The fixture's log gathers hook and sink calls as "screen:event" strings,
 * so each test checks both what reached the screen and in what order. Activation, the screen loop,
 * traps and focus decide whether input gets through, while relays and transitions decide which
 * events the sinks see.
 */
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventRelay.h"
#include "engine/screens/ScreenPositionCensor.h"
#include "engine/screens/ScreenTransition.h"

#include "support/ScreenSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ScreenTest : public test::ScreenTestBase {
protected:
    // The probe records this key as "A" whichever screen hears it, so a screen named B also logs
    // "A".
    void PressKey() { setup.window->GetKeyboardInput().FireKeyDown(e_Key::A, false); }
};

TEST_F(ScreenTest, ANewScreenHearsNoInputAndItsClockStandsUntilItIsActivated)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    PressKey();
    setup.AdvanceClocks(0.1f);
    EXPECT_THAT(screen->keys, IsEmpty());
    EXPECT_EQ(screen->GetClock().GetTime(), 0.0f);

    screen->SetActive(true);
    // A second activation of an already active screen adds no OnActivate, as the single log entry
    // below shows.
    screen->SetActive(true);
    PressKey();
    setup.AdvanceClocks(0.1f);
    EXPECT_THAT(screen->keys, ElementsAre("A"));
    // Float comparison because the clock adds up the advanced time; before activation it stayed at
    // exactly zero.
    EXPECT_FLOAT_EQ(screen->GetClock().GetTime(), 0.1f);
    EXPECT_THAT(log, ElementsAre("A:OnActivate"));
}

TEST_F(ScreenTest, QuittingTheLoopStopsInputAtOnceButNotTheClock)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    screen->SetActive(true);
    screen->InitScreenLoop(false);
    // Quitting blocks keys at once, yet the clock, once started by activation, keeps running.
    screen->QuitScreenLoop();
    PressKey();
    setup.AdvanceClocks(0.1f);
    EXPECT_THAT(screen->keys, IsEmpty());
    EXPECT_GT(screen->GetClock().GetTime(), 0.0f);
    EXPECT_FALSE(screen->IsScreenLoopRunning());
}

TEST_F(ScreenTest, ALoopOnAnInactiveScreenLeavesInputBlockedUntilActivation)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    screen->InitScreenLoop(false);
    // A second init while the loop runs logs nothing more: the log holds one OnInitScreenLoop.
    screen->InitScreenLoop(true);
    PressKey();
    // A running loop alone does not open input; activation does.
    EXPECT_THAT(screen->keys, IsEmpty());
    screen->SetActive(true);
    PressKey();
    EXPECT_THAT(screen->keys, ElementsAre("A"));
    EXPECT_THAT(log, ElementsAre("A:OnInitScreenLoop", "A:OnActivate"));
}

TEST_F(ScreenTest, AKeyboardTrapKeepsKeysFromOtherScreensUntilItsScreenIsDeactivated)
{
    RefCounterPtr<test::ProbeScreen> a = MakeProbe("A");
    RefCounterPtr<test::ProbeScreen> b = MakeProbe("B");
    a->SetActive(true);
    b->SetActive(true);
    // Only the keyboard is trapped here, so A hears the key and B, though active, does not.
    a->SetEventsTrap(true, false);
    PressKey();
    EXPECT_THAT(a->keys, ElementsAre("A"));
    EXPECT_THAT(b->keys, IsEmpty());

    // Deactivating the trapping screen lifts the trap, so B hears the next key.
    a->SetActive(false);
    PressKey();
    EXPECT_THAT(b->keys, ElementsAre("A"));
}

TEST_F(ScreenTest, AFocusedControlHearsKeysAndTheWindowIsToldWhetherTextIsWanted)
{
    // Local sink that counts key downs once it holds keyboard focus.
    struct Control : KeyboardInputEventSink {
        void OnKeyDown(KeyboardInput &, e_Key) override { ++count; }
        int count = 0;
    } control;
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    screen->GetKeyboardFocus().SetFocus(&control);
    // Drops earlier records so that only the reports from this activation and deactivation are
    // checked.
    setup.window->keyboardShown.clear();
    screen->SetActive(true);
    PressKey();
    screen->SetActive(false);
    EXPECT_EQ(control.count, 1);
    // Activation with a focused control reports true to the window, and deactivation reports
    // false.
    EXPECT_THAT(setup.window->keyboardShown, ElementsAre(true, false));
    // Clears the focus so the screen keeps no pointer to the local control after the test.
    screen->GetKeyboardFocus().SetFocus(nullptr);
}

TEST_F(ScreenTest, ACustomMessageReachesTheHookBeforeTheSinks)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    test::ScreenEventLog events(log);
    screen->GetEvents().AddSink(events);
    screen->SendCustomMessage("ping");
    EXPECT_THAT(log, ElementsAre("A:OnCustomMessage ping", "A:OnScreenCustomMessage ping"));
    // Removed before the local sink goes out of scope.
    screen->GetEvents().RemoveSink(events);
}

TEST_F(ScreenTest, ARelayPassesOnEverythingButCalculationsAndCustomMessages)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    ScreenEventRelay relay;
    test::ScreenEventLog events(log);
    screen->GetEvents().AddSink(relay);
    relay.AddSink(events);
    screen->SetActive(true);
    screen->CalcScene();
    screen->SendCustomMessage("ping");
    screen->InitScreenLoop(false);
    screen->QuitScreenLoop();
    // Each init and quit appears twice: once from the probe's hook and once through the relay.
    // OnScreenActivate also comes through the relay, but no OnScreenCalcScene or
    // OnScreenCustomMessage does.
    EXPECT_THAT(log, ElementsAre("A:OnActivate", "A:OnScreenActivate", "A:OnCustomMessage ping",
                                 "A:OnInitScreenLoop", "A:OnInitScreenLoop", "A:OnQuitScreenLoop",
                                 "A:OnQuitScreenLoop"));
    screen->GetEvents().RemoveSink(relay);
}

TEST_F(ScreenTest, TheEventsOfAnOpenAndACloseTransitionComeInTheirOrder)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    test::ScreenEventLog events(log);
    screen->GetEvents().AddSink(events);
    RefCounterPtr<ScreenTransition> open(new ScreenTransition(*screen, true));
    open->CalcScene();
    RefCounterPtr<ScreenTransition> close(new ScreenTransition(*screen, false));
    close->CalcScene();
    // Opening activates the screen only after its transition is over, while closing deactivates it
    // before its transition is over. Each transition's CalcScene ends with an OnScreenCalcScene.
    EXPECT_THAT(log, ElementsAre("A:OnTransitionStarted (open)", "A:OnScreenTransitionStarted (open)",
                                 "A:OnTransitionOver (open)", "A:OnScreenTransitionOver (open)", "A:OnActivate",
                                 "A:OnScreenActivate", "A:OnScreenShow", "A:OnScreenShow", "A:OnScreenCalcScene",
                                 "A:OnTransitionStarted (close)", "A:OnScreenTransitionStarted (close)",
                                 "A:OnDeactivate", "A:OnScreenDeactivate", "A:OnScreenHide", "A:OnScreenHide",
                                 "A:OnTransitionOver (close)", "A:OnScreenTransitionOver (close)",
                                 "A:OnScreenCalcScene"));
    screen->GetEvents().RemoveSink(events);
}

TEST_F(ScreenTest, ADestroyedScreenLeavesTheWindowsInputAndTrapsAndTheRenderersClocks)
{
    // Counts the clocks the setup already holds, so the checks below are relative.
    const size_t clocks = setup.renderer->GetClocks().size();
    {
        RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
        screen->SetActive(true);
        screen->SetEventsTrap(true, true);
        // Creating a screen adds one clock to the renderer.
        EXPECT_EQ(setup.renderer->GetClocks().size(), clocks + 1);
    }
    RefCounterPtr<test::ProbeScreen> other = MakeProbe("B");
    other->SetActive(true);
    PressKey();
    // The destroyed screen had trapped both keyboard and mouse; these events still pass through
    // the window after it is gone.
    setup.window->GetMouseInput().FireMouseMove(PointT<int>(5, 5));
    EXPECT_THAT(other->keys, ElementsAre("A"));
    // B's clock has replaced A's, so the count is back to one above the start.
    EXPECT_EQ(setup.renderer->GetClocks().size(), clocks + 1);
}

TEST_F(ScreenTest, RenderingStampsTheScreenWithTheRenderersNextScreenPosition)
{
    RefCounterPtr<test::ProbeScreen> a = MakeProbe("A");
    RefCounterPtr<test::ProbeScreen> b = MakeProbe("B");
    a->RenderScene();
    b->RenderScene();
    // Each render takes the renderer's next screen position, so B, rendered after A, is one
    // higher; the frame is the renderer's current one.
    EXPECT_EQ(a->GetZPosition().screen + 1, b->GetZPosition().screen);
    EXPECT_EQ(a->GetZPosition().frame, setup.renderer->GetZPosition().frame);
}

TEST_F(ScreenTest, ThePositionCensorMeasuresFromTheShownWorldRectangle)
{
    RefCounterPtr<test::ProbeScreen> screen = MakeProbe("A");
    ScreenPositionCensor censor(*screen);
    struct Case {
        e_RelPos x, y;
        PointT<float> expected;
    };
    // Worked: Right and Bottom turn (10, 20) into (810, 620) by adding 800 and 600, the centres
    // add half of each to give (410, 320), and Absolute leaves the point unchanged.
    const Case cases[] = {
        {e_RelPos::Absolute, e_RelPos::Absolute, PointT<float>(10, 20)},
        {e_RelPos::Right, e_RelPos::Bottom, PointT<float>(810, 620)},
        {e_RelPos::CenterHorizontal, e_RelPos::CenterVertical, PointT<float>(410, 320)},
    };
    for (const Case & c : cases) {
        // AdjustPosition changes the point in place, so each case starts again from (10, 20).
        PointT<float> point(10, 20);
        censor.AdjustPosition(c.x, c.y, point);
        EXPECT_EQ(point.x, c.expected.x);
        EXPECT_EQ(point.y, c.expected.y);
    }
}

} // namespace
} // namespace zyn
