/*
 * Drives WindowModeController against a fake desktop, monitor and window to check which
 * full-screen and windowed modes it picks, and how it reacts to desktop changes, refused mode
 * changes and being built over an existing window. Each test sets the monitor's current mode, mode
 * list and work area before making the controller, because the window is made during construction
 * and is read back right after. Results are read through GetWindow, GetBestVideoMode,
 * GetPreferredVideoMode and the captured log records.
 */
#include "engine/runtime/Exception.h"
#include "engine/shell/WindowModeController.h"

#include "support/FakeDesktop.h"
#include "support/FakeWindow.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::FakeDesktop;
using test::FakeMonitor;

class WindowModeControllerTest : public ::testing::Test {
protected:
    WindowModeControllerTest()
    {
        // The monitor lives inside the fixture, so a reference is taken up front to keep released
        // references from ever dropping its count to zero.
        monitor.AddRef();
        // The default list; the mode-choice tests replace it before making a controller.
        monitor.modes = {VideoMode(1280, 1024, 32), VideoMode(1680, 1050, 32), VideoMode(1920, 1080, 32)};
    }

    // A fresh controller per call, so each loop case below starts from the monitor state set just
    // before it.
    RefCounterPtr<WindowModeController> Make(const DesignVideoModes & design, const VideoMode & preferred,
        bool fullScreen)
    {
        return new WindowModeController(design, preferred, monitor, fullScreen, false, desktop);
    }

    test::LogCapture log;
    FakeMonitor monitor;
    // Declared after the monitor because it is built from it, and members are constructed in
    // declaration order.
    FakeDesktop desktop {monitor};
    const DesignVideoModes design {640, 1920, 480, 1200, 32};
};

// One full-screen case: the design, the monitor's current mode and list, the preferred mode, and
// the mode that must be chosen.
struct BestModeCase {
    const char * what;
    DesignVideoModes design;
    VideoMode desktopMode;
    std::vector<VideoMode> modes;
    VideoMode preferred;
    VideoMode expected;
};

TEST_F(WindowModeControllerTest, BestFullScreenModeCases)
{
    const DesignVideoModes wide(640, 1920, 480, 1200, 32);
    const DesignVideoModes fixedOnly = ParseResolutionsString("", "", "800x600", 32);
    const std::vector<VideoMode> three = {VideoMode(1280, 1024, 32), VideoMode(1680, 1050, 32),
        VideoMode(1920, 1080, 32)};
    // At a 1600x1000 desktop (aspect 1.6), 1280x800 and 1440x900 both match while 1280x1024 (1.25)
    // does not, so the larger match wins; in the wide-screen row 2560 also exceeds the 1920 width
    // bound; the fixed-only rows get the design's 32 bits, not the screen's 24.
    const BestModeCase cases[] = {
        {"the desktop's size is offered", wide, VideoMode(1920, 1080, 32), three, VideoMode(), VideoMode(1920, 1080, 32)},
        {"an unoffered preferred mode goes by aspect", wide, VideoMode(1920, 1080, 32), three, VideoMode(1600, 900, 32),
            VideoMode(1920, 1080, 32)},
        {"an offered preferred mode wins over the aspect", wide, VideoMode(1920, 1080, 32), three,
            VideoMode(1280, 1024, 32), VideoMode(1280, 1024, 32)},
        {"twice as wide as high is never a design mode", wide, VideoMode(2560, 1080, 32),
            {VideoMode(1280, 720, 32), VideoMode(2560, 1080, 32)}, VideoMode(2560, 1080, 32), VideoMode(1280, 720, 32)},
        {"aspects within 0.12 take the larger mode", wide, VideoMode(1600, 1000, 32),
            {VideoMode(1280, 800, 32), VideoMode(1440, 900, 32), VideoMode(1280, 1024, 32)}, VideoMode(),
            VideoMode(1440, 900, 32)},
        {"no ranges and no fixed modes take the screen's own", DesignVideoModes(), VideoMode(1920, 1080, 32), three,
            VideoMode(), VideoMode(1920, 1080, 32)},
        {"a monitor without modes takes the screen's own", wide, VideoMode(1920, 1080, 32), {}, VideoMode(),
            VideoMode(1920, 1080, 32)},
        // A screen of one size that the design lacks, as a bare X server has, whatever its aspect.
        {"only a wide screen's size", fixedOnly, VideoMode(1920, 1080, 24), {VideoMode(1920, 1080, 24)}, VideoMode(),
            VideoMode(1920, 1080, 32)},
        {"only a 4:3 screen's size", fixedOnly, VideoMode(1024, 768, 24), {VideoMode(1024, 768, 24)}, VideoMode(),
            VideoMode(1024, 768, 32)},
        {"only a 5:4 screen's size", fixedOnly, VideoMode(1280, 1024, 24), {VideoMode(1280, 1024, 24)},
            VideoMode(1280, 720, 32), VideoMode(1280, 1024, 32)},
        {"the first mode gets the design bits too", wide, VideoMode(800, 600, 16),
            {VideoMode(800, 600, 16), VideoMode(1024, 768, 16)}, VideoMode(800, 600, 16), VideoMode(800, 600, 32)},
        {"an unreadable desktop mode takes the aspect of the bounds", wide, VideoMode(),
            {VideoMode(1280, 1024, 32), VideoMode(1280, 720, 32)}, VideoMode(), VideoMode(1280, 720, 32)},
    };
    for (const BestModeCase & c : cases) {
        SCOPED_TRACE(c.what);
        monitor.current = c.desktopMode;
        monitor.modes = c.modes;
        const RefCounterPtr<WindowModeController> controller = Make(c.design, c.preferred, true);
        // The same mode must come back as the best mode, as the window's mode and as the stored
        // preferred mode, so the chosen mode replaces the preferred one.
        EXPECT_EQ(controller->GetBestVideoMode(monitor, true), c.expected);
        EXPECT_EQ(controller->GetWindow().GetVideoMode(), c.expected);
        EXPECT_EQ(controller->GetPreferredVideoMode(), c.expected);
    }
}

TEST_F(WindowModeControllerTest, DesignModesSkipNarrowLowAndRepeatedSizes)
{
    monitor.modes = {VideoMode(640, 480, 16), VideoMode(640, 480, 32), VideoMode(720, 400, 32),
        VideoMode(1024, 768, 16), VideoMode(1024, 768, 32), VideoMode(1080, 1920, 32), VideoMode(1920, 1080, 32)};
    const RefCounterPtr<WindowModeController> controller = Make(design, VideoMode(), false);
    // The 16-bit entries give way to the 32-bit entry of the same size, 720x400 is below the 480
    // minimum height and 1080x1920 is taller than 1200, leaving three modes in monitor order.
    EXPECT_EQ(VideoMode::CreateDisplayString(controller->GetDesignModes()), "640x480x32, 1024x768x32, 1920x1080x32");
}

TEST_F(WindowModeControllerTest, FittingIntoAnArea)
{
    // 1024x768 into a 700-high area scales by height to 700 * 1024 / 768 = 933.33, kept as 933; a
    // mode that already fits, or an area too narrow for anything, leaves the mode as given.
    const struct {
        VideoMode mode;
        RectT<int> area;
        VideoMode expected;
    } cases[] = {
        {VideoMode(1024, 768, 32), RectT<int>(0, 0, 1280, 700), VideoMode(933, 700, 32)},
        {VideoMode(1024, 768, 32), RectT<int>(0, 0, 1280, 768), VideoMode(1024, 768, 32)},
        {VideoMode(800, 600, 32), RectT<int>(10, 10, 1290, 1034), VideoMode(800, 600, 32)},
        {VideoMode(1024, 768, 32), RectT<int>(5, 5, 5, 700), VideoMode(1024, 768, 32)},
    };
    for (const auto & c : cases) {
        EXPECT_EQ(WindowModeController::FitWindowedMode(c.mode, c.area), c.expected) << c.mode.CreateDisplayString();
    }
}

TEST_F(WindowModeControllerTest, WindowedModesFitTheWorkAreaAndFollowTheDesktop)
{
    monitor.workArea = RectT<int>(0, 0, 1280, 700);
    const RefCounterPtr<WindowModeController> controller = Make(design, VideoMode(1280, 1024, 32), false);
    // The preferred 1280x1024 is taller than the 700-high work area, so it scales to 700 * 1280 /
    // 1024 = 875 wide.
    EXPECT_EQ(controller->GetWindow().GetVideoMode(), VideoMode(875, 700, 32));

    monitor.workArea = RectT<int>(0, 0, 1280, 1100);
    // The desktop-changed event makes the controller read the work area again; 1100 high now holds
    // the preferred mode whole.
    controller->GetWindow().Signal(&WindowEventSink::OnDesktopChanged, controller->GetWindow());
    EXPECT_EQ(controller->GetWindow().GetVideoMode(), VideoMode(1280, 1024, 32));
}

// A virtual X server lists only its screen's size: a windowed game whose fixed modes the list
// lacks still opens at one of them, while full screen keeps the screen's own size.
TEST_F(WindowModeControllerTest, AWindowTakesAFixedModeThatTheMonitorDoesNotList)
{
    monitor.current = VideoMode(1280, 1024, 32);
    monitor.modes = {VideoMode(1280, 1024, 32)};
    monitor.workArea = RectT<int>(0, 0, 1280, 1000);
    const DesignVideoModes fixed = ParseResolutionsString("", "", "800x600, 1024x768", 32);
    const struct {
        const char * what;
        DesignVideoModes design;
        VideoMode preferred;
        VideoMode expected;
    } cases[] = {
        {"no preferred mode takes the first fixed one", fixed, VideoMode(), VideoMode(800, 600, 32)},
        {"a preferred fixed mode", fixed, VideoMode(1024, 768, 32), VideoMode(1024, 768, 32)},
        {"a preferred mode the design lacks", fixed, VideoMode(1280, 720, 32), VideoMode(800, 600, 32)},
        {"ranges without fixed modes keep the fallback", DesignVideoModes(1400, 1920, 1100, 1200, 32), VideoMode(),
            VideoMode(1280, 720, 32)},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.what);
        // Full screen always gets the monitor's only mode, while the window takes a fixed mode,
        // or, when ranges of 1400 to 1920 by 1100 to 1200 fit nothing listed, the 1280x720
        // fallback.
        const RefCounterPtr<WindowModeController> controller = Make(c.design, c.preferred, false);
        EXPECT_EQ(controller->GetWindow().GetVideoMode(), c.expected);
        EXPECT_EQ(controller->GetBestVideoMode(monitor, true), VideoMode(1280, 1024, 32));
    }
}

TEST_F(WindowModeControllerTest, GoingFullScreenRemembersTheWindowedArea)
{
    monitor.workArea = RectT<int>(0, 0, 1280, 700);
    const RefCounterPtr<WindowModeController> controller = Make(design, VideoMode(1280, 1024, 32), false);
    ASSERT_TRUE(controller->SetFullScreen(true));
    EXPECT_EQ(controller->GetWindow().GetVideoMode(), VideoMode(1280, 1024, 32));
    RectT<int> area;
    // The work area shrinks after the switch, yet the area reported is the one saved while
    // windowed, and the windowed best mode is still worked out from it.
    monitor.workArea = RectT<int>(0, 0, 100, 100);
    controller->GetWindowContentsArea(monitor, area);
    EXPECT_EQ(area, RectT<int>(0, 0, 1280, 700));
    EXPECT_EQ(controller->GetBestVideoMode(monitor, false), VideoMode(875, 700, 32));
}

TEST_F(WindowModeControllerTest, AFullScreenWindowThatCannotBeMadeIsMadeWindowed)
{
    // The fake desktop refuses full screen, so construction falls back to a window, the same
    // 1770x996 the log test records for this setup.
    desktop.failFullScreen = true;
    const RefCounterPtr<WindowModeController> controller = Make(design, VideoMode(), true);
    EXPECT_FALSE(controller->GetWindow().IsFullScreen());
    EXPECT_EQ(controller->GetWindow().GetVideoMode(), VideoMode(1770, 996, 32));
}

TEST_F(WindowModeControllerTest, RefusedModeChangesAnswerFalseAndKeepThePreferredMode)
{
    const RefCounterPtr<WindowModeController> controller = Make(design, VideoMode(1680, 1050, 32), true);
    // While set, the fake window turns down every mode change; both calls report false and the
    // preferred mode stays 1680x1050.
    static_cast<test::FakeWindow &>(controller->GetWindow()).failModeChange = true;
    EXPECT_FALSE(controller->SetFullScreen(false));
    EXPECT_FALSE(controller->SetPreferredVideoMode(VideoMode(1280, 1024, 32), true));
    EXPECT_EQ(controller->GetPreferredVideoMode(), VideoMode(1680, 1050, 32));

    static_cast<test::FakeWindow &>(controller->GetWindow()).failModeChange = false;
    EXPECT_TRUE(controller->SetPreferredVideoMode(VideoMode(1280, 1024, 32), true));
    EXPECT_EQ(controller->GetWindow().GetVideoMode(), VideoMode(1280, 1024, 32));
    // The controller is still full screen after the refused switch, so toggling goes windowed.
    EXPECT_TRUE(controller->ToggleFullScreen());
    EXPECT_FALSE(controller->GetWindow().IsFullScreen());
}

TEST_F(WindowModeControllerTest, RecordsDescribeTheChoices)
{
    const RefCounterPtr<WindowModeController> controller = Make(design, VideoMode(), false);
    // Only the first record, describing the inputs, and the last, describing the window made, are
    // checked.
    ASSERT_GE(log.Records().size(), 2u);
    EXPECT_EQ(log.Records().front().second,
        "WindowModeController created. Monitor: fake (Primary: fake) FullScreen: 0 CooperativeMode: 0 "
        "PreferredMode: 0x0x0 WindowedDisplayMode: 1920x1080x32");
    EXPECT_EQ(log.Records().back().second, "WindowModeController create window. FullScreen: 0 BestMode: 1770x996x32");
}

TEST_F(WindowModeControllerTest, ADriverForAnExistingWindowSubscribesToIt)
{
    // The window outlives the controller, so it can still be signalled after the controller is
    // gone.
    RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(300, 150, 32), false));
    {
        const RefCounterPtr<WindowModeController> controller(new WindowModeController(*window, desktop));
        EXPECT_EQ(&controller->GetWindow(), window.Get());
        EXPECT_EQ(log.Records().back().second,
            "WindowModeController created by existed window. Monitor: fake (Primary: fake) VideoMode: 300x150x32 "
            "FullScreen: 0 CooperativeMode: 0 WindowedDisplayMode: 1920x1080x32");
        // The desktop change now reaches the controller, which resizes the window.
        window->Signal(&WindowEventSink::OnDesktopChanged, *window);
        EXPECT_EQ(window->GetVideoMode(), VideoMode(1280, 720, 32)) << "no design modes: the fallback mode";
    }
    // Set after the controller's scope has ended; the next signal must leave this size alone.
    window->SetVideoMode(VideoMode(200, 100, 32), false);
    window->Signal(&WindowEventSink::OnDesktopChanged, *window);
    EXPECT_EQ(window->GetVideoMode(), VideoMode(200, 100, 32)) << "the controller has unsubscribed";
}

TEST(DesktopMonitorChoice, FindsTheNamedMonitorElseThePrimary)
{
    FakeMonitor monitor;
    monitor.AddRef();
    FakeDesktop desktop(monitor);
    // The fake desktop has only this monitor, so a known, an unknown and an empty name all resolve
    // to it.
    EXPECT_EQ(desktop.FindMonitor("fake").Get(), &monitor);
    EXPECT_EQ(desktop.FindMonitor("gone").Get(), &monitor);
    EXPECT_EQ(desktop.FindMonitor("").Get(), &monitor);
}

} // namespace
} // namespace zyn
