/*
 * Integration tests that wrap a child window owned by a separate Xlib connection in an engine
 * Window through Desktop::CreateAlienWindow. The fixture builds the host's parent and child
 * windows before each test and destroys them after it. The tests check that a resize made by the
 * host reaches the engine as a mode request followed by a change notice. They also check that
 * clicks injected with xdotool arrive as presses at the child's local coordinates, that the host
 * still gets its own ConfigureNotify, and that wrapping a top-level window or a window already
 * wrapped throws.
 */
#include "engine/platform/AlienWindowX11.h"
#include "engine/runtime/Exception.h"
#include "engine/shell/Desktop.h"

#include "support/X11WindowTest.h"

// Before Xlib, whose macros would break gtest's.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zyn {
namespace {

// Records each mode request, mode change and mouse press as one string, so a test can compare the
// whole sequence with an expected list after pumping events.
class ModeLog : public WindowEventSink, public MouseInputEventSink {
public:
    void OnWindowChangeModeRequest(Window &, const VideoModeEvent & e) override
    {
        log.push_back("request " + e.mode.CreateDisplayString() + (e.fullScreen ? " full" : " windowed"));
    }
    void OnWindowModeChanged(Window &, int change) override { log.push_back("changed " + std::to_string(change)); }
    void OnMouseButtonDown(MouseInput &, const MouseInputButtonEvent & e) override
    {
        const PointT<int> & p = e.GetHitTestInfo().GetMousePosition();
        log.push_back("press " + std::to_string(p.x) + "," + std::to_string(p.y));
    }

    std::vector<std::string> log;
};

// A host program of our own: a top-level window with a child, on a connection of its own.
class AlienWindowTest : public test::X11WindowTest {
protected:
    void SetUp() override
    {
        X11WindowTest::SetUp();
        // When the base setup skipped the test or failed, no display is opened, so m_Display stays
        // null and TearDown does nothing.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The host's own connection; the XSync at the end makes sure the windows exist and are
        // mapped on the server before the engine is asked to wrap one.
        m_Display = XOpenDisplay(nullptr);
        ASSERT_NE(m_Display, nullptr);
        const int screen = DefaultScreen(m_Display);
        m_Parent = XCreateSimpleWindow(m_Display, RootWindow(m_Display, screen), 0, 0, 400, 300, 0,
            BlackPixel(m_Display, screen), BlackPixel(m_Display, screen));
        m_Child = XCreateSimpleWindow(m_Display, m_Parent, 10, 10, 200, 100, 0, BlackPixel(m_Display, screen),
            WhitePixel(m_Display, screen));
        // The host follows its child's size itself as well.
        XSelectInput(m_Display, m_Child, StructureNotifyMask);
        XMapWindow(m_Display, m_Child);
        XMapWindow(m_Display, m_Parent);
        XSync(m_Display, False);
    }

    void TearDown() override
    {
        if (m_Display) {
            // Destroying the parent takes its child with it, as X destroys subwindows too; the
            // connection is closed only afterwards.
            XDestroyWindow(m_Display, m_Parent);
            XCloseDisplay(m_Display);
        }
    }

    // Returns the message of the Exception thrown while wrapping handle, or "no error" on success;
    // a wrapper made on success is released as soon as window leaves the try block.
    static std::string ErrorOfWrapping(::Window handle)
    {
        try {
            RefCounterPtr<Window> window;
            Desktop::Instance().CreateAlienWindow(handle, window);
        } catch (const Exception & e) {
            return e.GetErrorMessage();
        }
        return "no error";
    }

    Display * m_Display = nullptr;
    ::Window m_Parent = 0;
    ::Window m_Child = 0;
};

TEST_F(AlienWindowTest, FollowsTheHostsSizeAndFeedsTheMouse)
{
    RefCounterPtr<Window> window;
    // The first mode is built from the child's 200x100 size with depth 32, and the wrapper starts
    // windowed.
    Desktop::Instance().CreateAlienWindow(m_Child, window);
    EXPECT_EQ(window->GetVideoMode(), VideoMode(200, 100, 32));
    EXPECT_FALSE(window->IsFullScreen());
    ModeLog log;
    window->AddSink(log);
    window->GetMouseInput().GetEventSource().AddSink(log);
    // Events already queued from creation are pumped and their entries cleared, so only the
    // resize's entries are compared below.
    PumpFor(100);
    log.log.clear();

    XResizeWindow(m_Display, m_Child, 300, 150);
    XSync(m_Display, False);
    PumpFor(300);
    // A host resize to 300x150 gives exactly one windowed request naming the new size, then a
    // change notice carrying 1.
    EXPECT_EQ(log.log, (std::vector<std::string> {"request 300x150x32 windowed", "changed 1"}));
    EXPECT_EQ(window->GetVideoMode(), VideoMode(300, 150, 32));
    // The host's own handling still hears of the resize.
    XEvent event;
    bool hostSawResize = false;
    // Drains every ConfigureNotify queued for the child on the host connection; at least one must
    // carry 300x150, so the host still receives resizes after the engine wrapped the child.
    while (XCheckTypedWindowEvent(m_Display, m_Child, ConfigureNotify, &event)) {
        hostSawResize = hostSawResize || (event.xconfigure.width == 300 && event.xconfigure.height == 150);
    }
    EXPECT_TRUE(hostSawResize);

    log.log.clear();
    // xdotool moves the pointer to 30,40 relative to the child and clicks button 1; the press must
    // be logged at those same local coordinates.
    std::system(("xdotool mousemove --window " + std::to_string(m_Child) + " 30 40 click 1").c_str());
    PumpFor(300);
    EXPECT_EQ(log.log, (std::vector<std::string> {"press 30,40"}));

    // Asking the wrapper for 640x480 full screen must leave its mode at the host's 300x150.
    window->SetVideoMode(VideoMode(640, 480, 32), true);
    EXPECT_EQ(window->GetVideoMode(), VideoMode(300, 150, 32)) << "the host decides the size";
    // log is a local, so both sinks are removed before it is destroyed at the end of the test.
    window->RemoveSink(log);
    window->GetMouseInput().GetEventSource().RemoveSink(log);
}

TEST_F(AlienWindowTest, WrappingTwiceOrATopLevelWindowFails)
{
    // The parent's parent is the root, so it is refused as a top-level window.
    EXPECT_EQ(ErrorOfWrapping(m_Parent), "Error creating alien window. Only child window can be subclassed.");

    RefCounterPtr<Window> window;
    Desktop::Instance().CreateAlienWindow(m_Child, window);
    char hex[32];
    // The expected message names the child in 0x-prefixed lowercase hex and the existing wrapper's
    // address as a decimal number, taken from the AlienWindowX11 behind window.
    std::snprintf(hex, sizeof(hex), "0x%lx", static_cast<unsigned long>(m_Child));
    const std::string expected = std::string("Error creating alien window. Specified window is already subclassed.") +
                                 " Window: " + hex + ", UserData: " +
                                 std::to_string(reinterpret_cast<std::uintptr_t>(
                                     dynamic_cast<impl::AlienWindowX11 *>(window.Get()))) + ".";
    EXPECT_EQ(ErrorOfWrapping(m_Child), expected);

    // Once released, the host's window can be taken over again.
    window.Reset();
    EXPECT_EQ(ErrorOfWrapping(m_Child), "no error");
}

} // namespace
} // namespace zyn
