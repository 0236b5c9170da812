/*
 * Tests MouseInput, TouchInput and AccelerometerInput through recording sinks. MouseRecorder logs
 * each event with the position from its hit-test info and can claim a hit at a set z position, so
 * a test sees the hit-test round as well as the event that follows it. The fixture puts one
 * untagged recorder on the public source. Later tests add tagged sinks, a filter and protected
 * sinks to show the order of hit tests, which result is kept, and what a filter silences. The
 * touch test checks that each touch is hit-tested before one joint event.
 */
#include "engine/shell/AccelerometerInput.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/TouchInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zyn {
namespace {

using Events = std::vector<std::string>;

std::string Text(const PointT<int> & p)
{
    // Writes a point as "x,y", so (5,6) gives "5,6".
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// Records mouse events as text, each with the point of its hit test; may report a hit.
class MouseRecorder : public MouseInputEventSink {
public:
    // A non-empty tag prefixes each line, as in "a:hit". A default z means the recorder never
    // claims a hit.
    explicit MouseRecorder(Events & log, std::string tag = "", ObjectZPosition z = ObjectZPosition())
        : m_Log(log), m_Tag(std::move(tag)), m_Z(z) {}

    void OnMouseButtonDown(MouseInput &, const MouseInputButtonEvent & e) override
    {
        // The object name is empty when no sink claimed the hit, which leaves a trailing space, as
        // in "down Left 5,6 ".
        Add("down " + MouseInput::GetButtonName(e.GetButton()) + " " + Text(e.GetHitTestInfo().GetMousePosition()) +
            " " + e.GetHitTestInfo().GetObjectName());
    }
    void OnMouseButtonUp(MouseInput &, const MouseInputButtonEvent & e) override
    {
        Add("up " + MouseInput::GetButtonName(e.GetButton()) + " " + Text(e.GetHitTestInfo().GetMousePosition()));
    }
    void OnMouseMove(MouseInput &, const MouseHitTestInfo & info) override { Add("move " + Text(info.GetMousePosition())); }
    void OnMouseEnter(MouseInput &, const MouseHitTestInfo & info) override { Add("enter " + Text(info.GetMousePosition())); }
    void OnMouseLeave(MouseInput &) override { Add("leave"); }
    void OnMouseHitTest(MouseInput &, MouseHitTestInfo * info) override
    {
        Add("hit");
        if (m_Z != ObjectZPosition()) {
            info->SetHitTest(m_Z, m_Tag, "type");
        }
    }

private:
    void Add(const std::string & text) { m_Log.push_back(m_Tag.empty() ? text : m_Tag + ":" + text); }

    Events & m_Log;
    std::string m_Tag;
    ObjectZPosition m_Z;
};

class MouseInputTest : public ::testing::Test {
protected:
    MouseInputTest() { mouse.GetEventSource().AddSink(recorder); }
    ~MouseInputTest() override { mouse.GetEventSource().RemoveSink(recorder); }

    void Enter(PointT<int> p, bool left = false, bool middle = false, bool right = false)
    {
        // FireMouseEnter takes the held state of the buttons in the order left, middle, right.
        const bool buttons[3] = {left, middle, right};
        mouse.FireMouseEnter(p, buttons);
    }

    MouseInput mouse;
    Events log;
    MouseRecorder recorder {log};
};

TEST_F(MouseInputTest, EnteringWithAHeldButtonPressesItFirstAtThePreviousPosition)
{
    mouse.SetMousePosition(PointT<int>(5, 6));
    Enter(PointT<int>(10, 20), true);
    // The held button is pressed at the old position 5,6 before the enter at 10,20. The delta is
    // (10-5, 20-6) = (5,14).
    EXPECT_EQ(log, (Events {"hit", "down Left 5,6 ", "hit", "enter 10,20"}));
    EXPECT_TRUE(mouse.IsMouseButtonDown(e_MouseButton::Left));
    EXPECT_EQ(mouse.GetMouseMoveDelta(), PointT<int>(5, 14));
}

TEST_F(MouseInputTest, AReleaseMissedOutsideIsRepairedAtReentry)
{
    Enter(PointT<int>(1, 1));
    mouse.FireMouseButtonDown(e_MouseButton::Right);
    mouse.FireMouseLeave();
    mouse.FireMouseButtonUp(e_MouseButton::Right);
    EXPECT_TRUE(mouse.IsMouseButtonDown(e_MouseButton::Right)) << "releases outside are not seen";
    log.clear();

    Enter(PointT<int>(3, 4));
    // The missed release is fired at the last position seen inside, 1,1, before the enter at 3,4.
    EXPECT_EQ(log, (Events {"hit", "up Right 1,1", "hit", "enter 3,4"}));
    EXPECT_FALSE(mouse.IsAnyMouseButtonDown());
}

TEST_F(MouseInputTest, ButtonEventsNeedTheButtonToChangeAndThePointerInside)
{
    // Before any enter the pointer counts as outside, so down, move and leave are all silent.
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    mouse.FireMouseMove(PointT<int>(1, 1));
    mouse.FireMouseLeave();
    EXPECT_TRUE(log.empty());

    Enter(PointT<int>(0, 0));
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    log.clear();
    // Pressing a held button again and releasing a button that is not held change nothing. -1, 3
    // and 7 are not buttons.
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    mouse.FireMouseButtonUp(e_MouseButton::Middle);
    for (int value : {-1, 3, 7}) {
        mouse.FireMouseButtonDown(static_cast<e_MouseButton>(value));
        EXPECT_FALSE(mouse.IsMouseButtonDown(static_cast<e_MouseButton>(value)));
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(MouseInput::GetButtonName(static_cast<e_MouseButton>(3)), "");
}

// A press repeated for listeners that could not take it: only while the button is held and
// the pointer inside, hit-tested afresh where the pointer is now.
TEST_F(MouseInputTest, AHeldPressIsRepeatedWhereThePointerIsAndAReleasedOneIsNot)
{
    // The pointer is not inside yet, so this repeat produces nothing.
    mouse.RepeatMouseButtonDown(e_MouseButton::Left);
    Enter(PointT<int>(2, 2));
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    mouse.FireMouseMove(PointT<int>(7, 8));
    log.clear();
    mouse.RepeatMouseButtonDown(e_MouseButton::Left);
    // Right is not held, so only Left is repeated, hit-tested at the current position 7,8.
    mouse.RepeatMouseButtonDown(e_MouseButton::Right);
    EXPECT_EQ(log, (Events {"hit", "down Left 7,8 "}));
    EXPECT_TRUE(mouse.IsMouseButtonDown(e_MouseButton::Left));

    mouse.FireMouseButtonUp(e_MouseButton::Left);
    log.clear();
    mouse.RepeatMouseButtonDown(e_MouseButton::Left);
    EXPECT_TRUE(log.empty());
}

TEST_F(MouseInputTest, MovesReportTheDeltaAndAnUpdateMovesByNothing)
{
    Enter(PointT<int>(10, 10));
    mouse.FireMouseMove(PointT<int>(7, 15));
    // Delta is (7-10, 15-10) = (-3,5). The update then resets it to zero without logging a move.
    EXPECT_EQ(mouse.GetMouseMoveDelta(), PointT<int>(-3, 5));
    mouse.FireMouseMoveUpdate();
    EXPECT_EQ(mouse.GetMouseMoveDelta(), PointT<int>(0, 0));
    EXPECT_EQ(log.back(), "move 7,15");
}

TEST(MouseInputOrder, EveryListenerIsAskedForHitsBeforeAnyHearsTheClick)
{
    MouseInput mouse;
    Events log;
    // The first reports the higher object; the kept z position stays the first one's.
    MouseRecorder first(log, "a", ObjectZPosition{1, 2, 9});
    MouseRecorder second(log, "b", ObjectZPosition{1, 2, 3});
    mouse.GetEventSource().AddSink(first);
    mouse.GetEventSource().AddSink(second);
    const bool none[3] = {};
    mouse.FireMouseEnter(PointT<int>(4, 4), none);
    log.clear();

    mouse.FireMouseButtonDown(e_MouseButton::Left);
    // Both sinks are asked for hits before either hears the click. The down events carry the
    // second sink's name "b", while HitTest returns the first sink's z position.
    EXPECT_EQ(log, (Events {"a:hit", "b:hit", "a:down Left 4,4 b", "b:down Left 4,4 b"}));
    EXPECT_EQ(mouse.HitTest(PointT<int>(4, 4)), (ObjectZPosition{1, 2, 9}));
    mouse.GetEventSource().RemoveSink(first);
    mouse.GetEventSource().RemoveSink(second);
}

class RefuseAll : public MouseInputEventFilter {
public:
    // Refuses every mouse event, hit tests included.
    bool AdmitAnyMouseEvent() const override { return false; }
};

TEST(MouseInputFilter, AFilterSilencesOnlyThePublicSource)
{
    MouseInput mouse;
    Events publicLog, protectedLog;
    MouseRecorder publicSink(publicLog, "", ObjectZPosition{0, 0, 5});
    MouseRecorder protectedSink(protectedLog);
    mouse.GetEventSource().AddSink(publicSink);
    mouse.GetProtectedEventSource().AddSink(protectedSink);
    RefuseAll filter;
    mouse.SetMouseEventFilter(&filter);

    const bool none[3] = {};
    mouse.FireMouseEnter(PointT<int>(1, 2), none);
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    // The public sink would claim {0,0,5}, but with the filter set HitTest returns the empty z
    // position.
    EXPECT_EQ(mouse.HitTest(PointT<int>(1, 2)), ObjectZPosition(0, 0, 0)) << "hit tests are filtered as well";
    EXPECT_TRUE(publicLog.empty());
    // The protected sink hears the enter, the click and the hit test from the HitTest call above,
    // which makes five entries.
    EXPECT_EQ(protectedLog, (Events {"hit", "enter 1,2", "hit", "down Left 1,2 ", "hit"}));

    RefuseAll other;
    mouse.RemoveMouseEventFilter(&other);
    mouse.FireMouseMove(PointT<int>(2, 2));
    EXPECT_TRUE(publicLog.empty()) << "removing another filter keeps the current one";
    mouse.RemoveMouseEventFilter(&filter);
    mouse.FireMouseMove(PointT<int>(3, 3));
    EXPECT_EQ(publicLog.back(), "move 3,3");
    mouse.GetEventSource().RemoveSink(publicSink);
    mouse.GetProtectedEventSource().RemoveSink(protectedSink);
}

class TouchRecorder : public TouchInputEventSink {
public:
    void OnTouchesBegan(TouchInput &, const std::vector<TouchInfo> & touches) override
    {
        std::string text = "began";
        for (const TouchInfo & touch : touches) {
            text += " " + touch.GetHitTestInfo().GetObjectName();
        }
        log.push_back(text);
    }
    void OnTouchesEnded(TouchInput &, const std::vector<TouchInfo> & touches) override
    {
        log.push_back("ended " + std::to_string(touches.size()));
    }
    void OnTouchHitTest(TouchInput &, MouseHitTestInfo * info) override
    {
        log.push_back("hit " + Text(info->GetMousePosition()));
        // Each touch claims a hit named after its x, so the touch at (3,4) becomes "obj3".
        info->SetHitTest(ObjectZPosition{0, 0, 1}, "obj" + std::to_string(info->GetMousePosition().x), "");
    }

    Events log;
};

TEST(TouchInput, TouchesAreHitTestedThenReportedTogether)
{
    MouseInput mouse;
    TouchInput touch(mouse);
    TouchRecorder recorder;
    touch.GetEventSource().AddSink(recorder);

    // An empty list produces neither hit tests nor an event.
    touch.FireTouchesBegan({});
    EXPECT_TRUE(recorder.log.empty());

    touch.FireTouchesBegan({TouchInfo(PointT<int>(1, 2), e_TouchPhase::Began),
        TouchInfo(PointT<int>(3, 4), e_TouchPhase::Began), TouchInfo(PointT<int>(5, 6), e_TouchPhase::Stationary)});
    EXPECT_EQ(recorder.log, (Events {"hit 1,2", "hit 3,4", "hit 5,6", "began obj1 obj3 obj5"}));
    // The mouse follows the last touch in the Began phase, (3,4), not the stationary one at (5,6).
    EXPECT_EQ(mouse.GetMousePosition(), PointT<int>(3, 4)) << "the last touch that began";
    EXPECT_TRUE(touch.IsTouchDown());
    EXPECT_EQ(touch.GetTouchesInfo()[1].GetHitTestInfo().GetObjectName(), "obj3");

    // Ending a touch at 9,9 leaves the mouse position alone. IsTouchDown becomes false, and the
    // stored touches hold exactly one in the Ended phase.
    touch.FireTouchesEnded({TouchInfo(PointT<int>(9, 9), e_TouchPhase::Ended)});
    EXPECT_EQ(recorder.log.back(), "ended 1");
    EXPECT_EQ(mouse.GetMousePosition(), PointT<int>(3, 4));
    EXPECT_FALSE(touch.IsTouchDown());
    EXPECT_EQ(std::count_if(touch.GetTouchesInfo().begin(), touch.GetTouchesInfo().end(),
                  TouchInPhase(e_TouchPhase::Ended)), 1);
    touch.GetEventSource().RemoveSink(recorder);
}

TEST(AccelerometerInput, StoresAndPublishesTheData)
{
    AccelerometerInput input;
    // Before any data arrives, Z reads 1 in both forms.
    EXPECT_EQ(input.GetCurrentAcceleration().GetZ(), 1.0f);
    EXPECT_EQ(input.GetCurrentAcceleration().GetZ(true), 1.0f);
    struct Sink : AccelerometerInputEventSink {
        void OnAccelerate(AccelerometerInput &, const AccelerationData & data) override { y2 = data.GetY(true); }
        float y2 = 0;
    } sink;
    input.GetEventSource().AddSink(sink);
    input.FireAccelerate(AccelerationData(1, 2, 3, 4, 5, 6));
    // The true form reads the second triple, so GetY(true) of (1,2,3,4,5,6) gives 5, while GetX()
    // gives 1.
    EXPECT_EQ(sink.y2, 5.0f);
    EXPECT_EQ(input.GetCurrentAcceleration().GetX(), 1.0f);
    input.GetEventSource().RemoveSink(sink);
}

} // namespace
} // namespace zyn
