/*
 * Tests SwipeGesture on an active probe screen by firing mouse drags and multi-touch sequences
 * through the fake window, capturing every reported GestureEvent in a log sink. A drag reports one
 * event per press, and the sign on each axis is opposite to the change in coordinates. A nearly
 * closed circle reports a clockwise rotation. Two fingers moving together report a swipe with
 * their count, while fingers moving apart report nothing, as do short drags and drags on an
 * inactive screen.
 */
#include "engine/screens/SwipeGesture.h"

#include "support/ScreenSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zyn {
namespace {

class GestureLog : public GestureEventSink {
public:
    // Keeps a copy of each event, in order, so tests can count the events and read their fields.
    void OnGesture(Gesture &, const GestureEvent & event) override { events.push_back(event); }
    std::vector<GestureEvent> events;
};

class SwipeGestureTest : public ::testing::Test {
protected:
    // setup is declared before screen and gesture, so it is built first and its context exists
    // when the screen is created here.
    SwipeGestureTest() : screen(new test::ProbeScreen(*setup.context, "S")), gesture(new SwipeGesture(*screen, true))
    {
        // The screen must be active for the gesture to report anything.
        screen->SetActive(true);
        gesture->AddSink(log);
    }
    // Unhooks the log before any member is destroyed.
    ~SwipeGestureTest() override { gesture->RemoveSink(log); }

    MouseInput & Mouse() { return setup.window->GetMouseInput(); }

    // Presses at the first point, moves through the others and releases at the last.
    void Drag(const std::vector<PointT<int>> & path)
    {
        // All buttons are up on entry, so the press below is the first one.
        const bool released[MouseInput::c_ButtonCount] = {};
        Mouse().FireMouseEnter(path.front(), released);
        // Moves to the start so the press lands on the path's first point, which the event reports
        // as its start.
        Mouse().FireMouseMove(path.front());
        Mouse().FireMouseButtonDown(e_MouseButton::Left);
        for (std::size_t i = 1; i < path.size(); ++i) {
            Mouse().FireMouseMove(path[i]);
        }
        Mouse().FireMouseButtonUp(e_MouseButton::Left);
    }

    // Puts every point into one TouchInfo list with the same phase and fires them in a single
    // call, so all fingers begin, move or end together.
    void Touch(void (TouchInput::*fire)(const std::vector<TouchInfo> &), e_TouchPhase phase,
               const std::vector<PointT<int>> & points)
    {
        std::vector<TouchInfo> touches;
        for (const PointT<int> & point : points) {
            touches.emplace_back(point, phase);
        }
        (setup.window->GetTouchInput().*fire)(touches);
    }

    test::ScreenSetup setup;
    RefCounterPtr<test::ProbeScreen> screen;
    RefCounterPtr<SwipeGesture> gesture;
    GestureLog log;
};

TEST_F(SwipeGestureTest, MouseDragsReportTheirDirectionOncePerPress)
{
    struct Case {
        const char * name;
        std::vector<PointT<int>> path;
        int horizontal;
        int vertical;
    };
    // "right" raises x from 100 to 200 and reports horizontal -1; "up" lowers y from 300 to 200
    // and reports vertical 1.
    const Case cases[] = {
        {"right", {{100, 100}, {120, 100}, {140, 100}, {200, 100}}, -1, 0},
        {"up", {{100, 300}, {100, 250}, {100, 200}}, 0, 1},
        {"diagonal", {{100, 100}, {130, 130}, {160, 160}}, -1, -1},
    };
    for (const Case & c : cases) {
        log.events.clear();
        Drag(c.path);
        // Exactly one event per press, however many moves the drag has.
        ASSERT_EQ(log.events.size(), 1u) << c.name;
        EXPECT_EQ(log.events[0].horizontal, c.horizontal) << c.name;
        EXPECT_EQ(log.events[0].vertical, c.vertical) << c.name;
        EXPECT_EQ(log.events[0].touchCount, 1) << c.name;
        EXPECT_EQ(log.events[0].start, c.path.front()) << c.name;
    }
}

TEST_F(SwipeGestureTest, ShortDragsAndInactiveScreensReportNothing)
{
    // A 20-pixel drag is too short to report.
    Drag({{100, 100}, {110, 100}, {120, 100}});
    screen->SetActive(false);
    // A 100-pixel drag, long enough on an active screen, reports nothing on an inactive one.
    Drag({{100, 100}, {200, 100}});
    EXPECT_TRUE(log.events.empty());
}

// A drag round a circle, ending near its start, is a rotation, reported at the release.
TEST_F(SwipeGestureTest, ACircleIsAClockwiseRotation)
{
    std::vector<PointT<int>> path;
    for (int step = 0; step <= 36; ++step) {
        // 37 points 10 degrees apart on a circle of radius 100 around (300, 300). With y growing
        // downward, rising angles go clockwise on screen, and step 36 comes back to (400, 300).
        const double angle = step * 2.0 * 3.14159265 / 36.0;
        path.emplace_back(300 + static_cast<int>(std::lround(100.0 * std::cos(angle))),
            300 + static_cast<int>(std::lround(100.0 * std::sin(angle))));
    }
    // Ends one pixel below the start: near it, but not on it.
    path.emplace_back(path.front().x, path.front().y + 1);
    Drag(path);
    ASSERT_FALSE(log.events.empty());
    // Only the last event, the one at the release, is checked.
    EXPECT_EQ(log.events.back().rotation, 1);
    EXPECT_EQ(log.events.back().horizontal, 0);
    EXPECT_EQ(log.events.back().vertical, 0);
}

// Two fingers moving together swipe, reported at the release; fingers that move apart pinch
// and report nothing.
TEST_F(SwipeGestureTest, TwoFingerSwipesAreReportedAtTheReleaseAndPinchesNot)
{
    Touch(&TouchInput::FireTouchesBegan, e_TouchPhase::Began, {{100, 100}, {100, 150}});
    Touch(&TouchInput::FireTouchesMoved, e_TouchPhase::Moved, {{150, 100}, {150, 150}});
    // Nothing is reported while the fingers are still down.
    EXPECT_TRUE(log.events.empty());
    Touch(&TouchInput::FireTouchesEnded, e_TouchPhase::Ended, {{200, 100}, {200, 150}});
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].touchCount, 2);
    // Both fingers moved 100 pixels right, giving horizontal -1, as a rightward mouse drag does.
    EXPECT_EQ(log.events[0].horizontal, -1);

    log.events.clear();
    Touch(&TouchInput::FireTouchesBegan, e_TouchPhase::Began, {{200, 200}, {210, 200}});
    // The fingers start 10 pixels apart and end 300 apart: a pinch.
    Touch(&TouchInput::FireTouchesMoved, e_TouchPhase::Moved, {{150, 200}, {300, 200}});
    Touch(&TouchInput::FireTouchesEnded, e_TouchPhase::Ended, {{100, 200}, {400, 200}});
    EXPECT_TRUE(log.events.empty());
}

} // namespace
} // namespace zyn
