/*
 * Unit tests for the SDL window on SDL's offscreen video driver, needing no display. The fixture
 * builds synthetic SDL events and passes them through WindowSDLBase::DispatchEvent. One recorder
 * logs window, keyboard and mouse callbacks into a single ordered list, which each test compares
 * whole. SizedWindow lets a test choose the client size, and that size drives the rescaling of
 * mouse positions to the video mode. Further tests cover mode-change announcements, reentrant and
 * failing listeners, the graphics sink, GL and software windows, monitor fallbacks, the desktop's
 * check of parent monitors and class-name building.
 */
#include "engine/platform/MonitorSDL.h"
#include "engine/platform/RunHook.h"
#include "engine/platform/WindowSDL.h"
#include "engine/runtime/Exception.h"
#include "engine/shell/Desktop.h"

#include "support/LogCapture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zyn {
namespace {

using Events = std::vector<std::string>;

// A window whose client area has whatever size the test says.
class SizedWindow : public impl::WindowSDL {
public:
    SizedWindow(const VideoMode & mode, Monitor & monitor)
        : impl::WindowSDL("test", mode, monitor, false, false, "Velmocore-Window_test") {}

    // Read by GetClientSize; the fixture sets it equal to the 800x600 mode, so positions pass
    // unscaled until a test changes it.
    PointT<int> clientSize {0, 0};

protected:
    PointT<int> GetClientSize() const override { return clientSize; }
};

// Logs every callback into one vector, so a test can check the order across the window, keyboard
// and mouse sources.
class WindowRecorder : public WindowEventSink, public KeyboardInputEventSink, public MouseInputEventSink {
public:
    void OnWindowChangeModeRequest(Window &, const VideoModeEvent & e) override
    {
        log.push_back("request " + e.mode.CreateDisplayString() + (e.fullScreen ? " full" : " windowed"));
        if (onRequest) {
            // Runs inside the change request, so a test can call back into the window or throw
            // from there.
            onRequest();
        }
    }
    void OnWindowModeChanged(Window &, int change) override { log.push_back("changed " + std::to_string(change)); }
    void OnWindowWantToClose(Window &, bool value) override { log.push_back(std::string("close ") + (value ? "1" : "0")); }
    void OnWindowWantToMaximize(Window &) override { log.push_back("maximize"); }
    void OnDesktopChanged(Window &) override { log.push_back("desktop"); }
    void OnWindowActivityChanged(Window & window) override
    {
        log.push_back(std::string("active ") + (window.IsActive() ? "1" : "0"));
    }
    void OnKeyDown(KeyboardInput &, e_Key key) override { log.push_back("down " + KeyboardInput::GetKeyName(key)); }
    void OnKeyUp(KeyboardInput &, e_Key key) override { log.push_back("up " + KeyboardInput::GetKeyName(key)); }
    void OnInputText(KeyboardInput &, char16_t ch) override { log.push_back("text " + std::to_string(ch)); }
    void OnMouseButtonDown(MouseInput &, const MouseInputButtonEvent & e) override
    {
        const PointT<int> & p = e.GetHitTestInfo().GetMousePosition();
        log.push_back("press " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnMouseButtonUp(MouseInput &, const MouseInputButtonEvent & e) override
    {
        const PointT<int> & p = e.GetHitTestInfo().GetMousePosition();
        log.push_back("release " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnMouseMove(MouseInput &, const MouseHitTestInfo & info) override
    {
        log.push_back("move " + std::to_string(info.GetMousePosition().x) + "," +
                      std::to_string(info.GetMousePosition().y));
    }

    Events log;
    std::function<void()> onRequest;
};

class WindowSDLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Unit tests never need a display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The hint is set before the first Desktop::Instance() call, so any SDL video start made
        // from there picks the offscreen driver.
        Desktop::Instance();
    }

    WindowSDLTest()
    {
        // Display index 0, the same display that the monitor test treats as primary.
        monitor = new impl::MonitorSDL(0);
        window = new SizedWindow(VideoMode(800, 600, 32), *monitor);
        window->clientSize = PointT<int>(800, 600);
        window->AddSink(recorder);
        window->GetKeyboardInput().GetEventSource().AddSink(recorder);
        window->GetMouseInput().GetEventSource().AddSink(recorder);
    }
    // Members are destroyed in reverse order, so the recorder goes before the window; unhooking it
    // here keeps the window from holding a sink that no longer exists.
    ~WindowSDLTest() override
    {
        window->RemoveSink(recorder);
        window->GetKeyboardInput().GetEventSource().RemoveSink(recorder);
        window->GetMouseInput().GetEventSource().RemoveSink(recorder);
    }

    SDL_Event WindowEvent(Uint8 kind) const
    {
        // Value-initialised, so every field the test leaves unset is zero.
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        // The window id ties the event to this window when DispatchEvent routes it.
        event.window.windowID = window->GetWindowId();
        event.window.event = kind;
        return event;
    }
    SDL_Event Key(Uint32 type, SDL_Scancode scanCode, bool repeat = false) const
    {
        SDL_Event event {};
        event.type = type;
        event.key.windowID = window->GetWindowId();
        event.key.keysym.scancode = scanCode;
        event.key.repeat = repeat ? 1 : 0;
        return event;
    }
    SDL_Event Text(const char * text) const
    {
        SDL_Event event {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window->GetWindowId();
        // SDL_strlcpy cuts the text to the fixed buffer and always terminates it.
        SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        return event;
    }
    SDL_Event Button(int x, int y) const
    {
        SDL_Event event {};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.windowID = window->GetWindowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    SDL_Event Motion(int x, int y) const
    {
        SDL_Event event {};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window->GetWindowId();
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    // ASSERT_TRUE fails the test whenever DispatchEvent returns false.
    void Dispatch(const SDL_Event & event) { ASSERT_TRUE(impl::WindowSDLBase::DispatchEvent(event)); }

    test::LogCapture records;
    RefCounterPtr<Monitor> monitor;
    RefCounterPtr<SizedWindow> window;
    WindowRecorder recorder;
};

TEST_F(WindowSDLTest, MousePositionsAreRescaledToTheVideoMode)
{
    // A 1600x1200 client over the 800x600 mode halves positions, so 400,300 becomes 200,150.
    window->clientSize = PointT<int>(1600, 1200);
    Dispatch(Button(400, 300));
    EXPECT_EQ(window->GetMouseInput().GetMousePosition(), PointT<int>(200, 150));
    EXPECT_EQ(recorder.log, (Events {"press 200,150"})) << "entering by a click fires no move";

    // Positions outside the client area stay signed.
    Dispatch(Motion(-10, 2400));
    // -10 and 2400 halve to -5 and 1200.
    EXPECT_EQ(recorder.log.back(), "move -5,1200");

    // A minimised window has no client area: positions pass unscaled.
    window->clientSize = PointT<int>(0, 0);
    Dispatch(Motion(30, 40));
    EXPECT_EQ(recorder.log.back(), "move 30,40");
}

TEST_F(WindowSDLTest, ActivationFocusAndCloseRequests)
{
    Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(window->IsActive());
    // The override forces IsActive either way and logs an activity change each time.
    window->SetActiveOverride(false);
    EXPECT_FALSE(window->IsActive());
    window->SetActiveOverride(true);

    Dispatch(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
    Dispatch(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
    // Losing focus releases the held keys in reverse order, A then Shift, and only then logs the
    // window as inactive.
    Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(window->IsActive());
    EXPECT_FALSE(window->GetKeyboardInput().IsActive());
    // A key sent to an unfocused window leaves no line.
    Dispatch(Key(SDL_KEYDOWN, SDL_SCANCODE_B));

    Dispatch(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_NE(SDL_GetWindowFromID(window->GetWindowId()), nullptr) << "closing is left to the listeners";
    EXPECT_EQ(recorder.log, (Events {"active 1", "active 0", "active 1", "down Shift", "down A", "up A", "up Shift",
                                "active 0", "close 1"}));
}

TEST_F(WindowSDLTest, KeysAndTextFromSDL)
{
    Dispatch(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER));
    // F9 leaves no line in the log.
    Dispatch(Key(SDL_KEYDOWN, SDL_SCANCODE_F9));
    Dispatch(Key(SDL_KEYUP, SDL_SCANCODE_KP_ENTER));
    // Each UTF-8 character becomes char16_t values: a gives 97, the two-byte sequence gives one
    // value, and the four-byte sequence gives two, 55357 and 56832.
    Dispatch(Text("a\xC3\xA9\xF0\x9F\x98\x80"));
    // With repeat off, both the repeated X press and the text that follows it are dropped.
    window->GetKeyboardInput().EnableKeyRepeat(false);
    Dispatch(Key(SDL_KEYDOWN, SDL_SCANCODE_X, true));
    Dispatch(Text("x"));
    EXPECT_EQ(recorder.log, (Events {"down NumpadReturn", "down VirtualReturn", "up NumpadReturn", "up VirtualReturn",
                                "text 97", "text 233", "text 55357", "text 56832"}));
}

// What a scripted run posts reaches the window as the player's own input would.
TEST_F(WindowSDLTest, AScriptedRunsInputAndCloseReachTheWindow)
{
    window->clientSize = PointT<int>(1600, 1200);
    // Each script line gives a frame number and then an action. The press at 400,300 and the
    // release at 402,300 come back halved, and a close follows the script's last line.
    impl::RunHook hook(impl::RunHookSettings(),
        impl::InputScript::Parse("1 press 400 300\n2 release 402 300\n2 key Escape\n2 text \xC3\xA9!\n", "play.txt"),
        [this](const SDL_Event & event) { Dispatch(event); });
    // Each presented frame lets the hook post the script lines due for it through the lambda.
    for (int frame = 0; frame < 3; ++frame) {
        hook.OnFramePresented(window->GetWindowId(), nullptr);
    }
    // Without a desktop the scripted window gets the focus first, as on a desktop.
    EXPECT_EQ(recorder.log, (Events {"active 1", "move 200,150", "press 200,150", "move 201,150", "release 201,150",
                                "down Escape", "up Escape", "text 233", "text 33", "close 1"}));
}

TEST_F(WindowSDLTest, ModeChangesAnnounceThemselvesOnce)
{
    // Setting the current mode again announces nothing.
    window->SetVideoMode(VideoMode(800, 600, 32), false);
    EXPECT_TRUE(recorder.log.empty());

    // A mode set from inside a request leaves no log line and no lasting effect: the final mode is
    // 1024x768, not 320x200.
    recorder.onRequest = [this] { window->SetVideoMode(VideoMode(320, 200, 32), false); };
    window->SetVideoMode(VideoMode(640, 480, 32), true);
    EXPECT_TRUE(window->IsFullScreen());
    window->SetVideoMode(VideoMode(1024, 768, 32), true);
    window->SetVideoMode(VideoMode(1024, 768, 32), false);
    EXPECT_EQ(recorder.log, (Events {"request 640x480x32 full", "changed 3", "request 1024x768x32 full", "changed 1",
                                "request 1024x768x32 windowed", "changed 3"}));
    EXPECT_EQ(window->GetVideoMode(), VideoMode(1024, 768, 32));
}

// The renderer hears of a mode change through the window's graphics events, after the
// window's own listeners, and already sees the new size.
TEST_F(WindowSDLTest, ModeChangesReachTheGraphicsLayerWithTheNewSize)
{
    struct GraphicsRecorder : GraphicsWindowEventSink {
        explicit GraphicsRecorder(Events & log) : log(log) {}
        void OnGraphicsWindowModeChanged(GraphicsWindow & window) override
        {
            // The size is read during the callback, so it shows the mode already applied.
            const PointT<int> size = window.GetVideoModeSize();
            log.push_back("graphics " + std::to_string(size.x) + "x" + std::to_string(size.y));
        }
        Events & log;
    } graphics(recorder.log);
    window->GraphicsEvents().AddSink(graphics);
    window->SetVideoMode(VideoMode(640, 480, 32), true);
    window->GraphicsEvents().RemoveSink(graphics);
    EXPECT_EQ(recorder.log, (Events {"request 640x480x32 full", "changed 3", "graphics 640x480"}));
}

TEST_F(WindowSDLTest, AFailingListenerLeavesTheWindowReadyForTheNextChange)
{
    recorder.onRequest = [] { throw Exception("renderer refused"); };
    // The listener's exception passes out of SetVideoMode.
    EXPECT_THROW(window->SetVideoMode(VideoMode(640, 480, 32), false), Exception);
    recorder.onRequest = nullptr;
    recorder.log.clear();
    // Had the failed call kept 640x480, repeating it would log nothing, as an unchanged mode does
    // in ModeChangesAnnounceThemselvesOnce; the two expected lines show it did not.
    window->SetVideoMode(VideoMode(640, 480, 32), false);
    EXPECT_EQ(recorder.log, (Events {"request 640x480x32 windowed", "changed 1"}));
}

TEST_F(WindowSDLTest, SystemRequestsAndCooperativeFullScreen)
{
    // A system maximise only asks the listeners, and is logged as "maximize".
    Dispatch(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED));
    SDL_Event display {};
    display.type = SDL_DISPLAYEVENT;
    // A display event with no window id is still accepted and reported as "desktop".
    ASSERT_TRUE(impl::WindowSDLBase::DispatchEvent(display));
    // Display changes that the window's own mode change causes are not reported.
    recorder.onRequest = [&display] { impl::WindowSDLBase::DispatchEvent(display); };
    window->SetVideoMode(VideoMode(640, 480, 32), true);
    recorder.onRequest = nullptr;

    // Of the four calls, only the two that change the cooperative state post a request with the
    // current full-screen mode, and neither of them logs a "changed" line.
    window->SetCooperativeMode(true);
    window->SetCooperativeMode(true);
    window->SetCooperativeMode(false);
    window->SetCooperativeMode(false);
    EXPECT_FALSE(window->IsCooperativeMode());
    EXPECT_EQ(recorder.log, (Events {"maximize", "desktop", "request 640x480x32 full", "changed 3",
                                "request 640x480x32 full", "request 640x480x32 full"}));
}

TEST_F(WindowSDLTest, TitlesRoundTrip)
{
    // The UTF-8 bytes must come back unchanged.
    window->SetTitle("Zw\xC3\xB6lf \xE6\x97\xA5");
    EXPECT_EQ(window->GetTitle(), "Zw\xC3\xB6lf \xE6\x97\xA5");
}

TEST_F(WindowSDLTest, WindowsAreMadeForGLUnlessTheGameDrawsInSoftware)
{
    // The fixture's window, made directly rather than through the desktop, carries the OpenGL
    // flag.
    EXPECT_TRUE(SDL_GetWindowFlags(static_cast<SDL_Window *>(window->GetHandle())) & SDL_WINDOW_OPENGL);
    // The desktop's windows follow its setting; a window drawn in software still shows a
    // surface, without loading the GL driver.
    for (const bool openGL : {false, true}) {
        Desktop::Instance().SetOpenGLWindows(openGL);
        RefCounterPtr<Window> made;
        Desktop::Instance().CreateNewWindow(nullptr, VideoMode(320, 200, 32), false, false, "", made);
        ASSERT_TRUE(made);
        auto * handle = static_cast<SDL_Window *>(made->GetHandle());
        EXPECT_EQ((SDL_GetWindowFlags(handle) & SDL_WINDOW_OPENGL) != 0, openGL);
        if (!openGL) {
            // SDL_GetWindowSurface gives a software window its surface; SDL_GetError explains a
            // null result.
            EXPECT_NE(SDL_GetWindowSurface(handle), nullptr) << SDL_GetError();
        }
    }
}

TEST_F(WindowSDLTest, MonitorsReportTheDisplayAndFallBackWhenItIsGone)
{
    // The offscreen display is 1024x768 with a 24-bit visual, which counts as 32 bits.
    impl::MonitorSDL primary(0);
    EXPECT_TRUE(primary.IsValid());
    EXPECT_EQ(primary.GetCurrentVideoMode(), VideoMode(1024, 768, 32));
    std::vector<VideoMode> modes;
    primary.GetVideoModes(modes);
    EXPECT_EQ(modes, (std::vector<VideoMode> {VideoMode(1024, 768, 32)}));
    RectT<int> area;
    primary.GetClientWorkArea(area);
    EXPECT_EQ(area, RectT<int>(12, 32, 1012, 756));

    // Display index 7 does not exist, so every query falls back: an empty name, a default mode, no
    // modes, and bounds of RectT(0, 0, 640, 480).
    impl::MonitorSDL gone(7);
    EXPECT_FALSE(gone.IsValid());
    EXPECT_EQ(gone.GetName(), "");
    EXPECT_EQ(gone.GetCurrentVideoMode(), VideoMode());
    gone.GetVideoModes(modes);
    EXPECT_TRUE(modes.empty());
    EXPECT_EQ(gone.GetBounds(), RectT<int>(0, 0, 640, 480));
}

// A monitor the desktop did not make; it reports handle 0, the same handle as the primary monitor
// below, so the desktop's rejection cannot rest on the handle value.
class ForeignMonitor : public Monitor {
public:
    std::intptr_t GetHandle() const override { return 0; }
    std::string GetName() const override { return "foreign"; }
    bool IsValid() const override { return true; }
    VideoMode GetCurrentVideoMode() const override { return VideoMode(); }
    void GetVideoModes(std::vector<VideoMode> &) const override {}
    void GetClientWorkArea(RectT<int> &) const override {}
    RectT<int> GetBounds() const override { return RectT<int>(); }
};

TEST_F(WindowSDLTest, TheDesktopMakesWindowsOnlyOnItsOwnMonitors)
{
    RefCounterPtr<Window> made;
    Desktop::Instance().CreateNewWindow(nullptr, VideoMode(320, 200, 32), false, false, "", made);
    ASSERT_TRUE(made);
    RefCounterPtr<Monitor> onMonitor;
    Desktop::Instance().GetWindowMonitor(*made, onMonitor);
    EXPECT_EQ(onMonitor->GetHandle(), 0) << "a null parent stands for the primary monitor";

    RefCounterPtr<Monitor> foreign(new ForeignMonitor);
    // untouched starts equal to made, so the test can see that the failing call leaves the
    // out-parameter as it was.
    RefCounterPtr<Window> untouched = made;
    try {
        Desktop::Instance().CreateNewWindow(foreign.Get(), VideoMode(320, 200, 32), false, false, "", untouched);
        ADD_FAILURE() << "no exception";
    } catch (const Exception & e) {
        // The message must match exactly, including the function and parameter it names.
        EXPECT_EQ(e.GetErrorMessage(), "Invalid argument. Function DesktopSDL::CreateNewWindow(pParentMonitor).");
    }
    EXPECT_EQ(untouched, made);
}

TEST(WindowSDLClassName, BlanksBecomeUnderscores)
{
    // Each blank becomes one underscore, leading blanks included: " a  b" gives "_a__b" after the
    // prefix.
    EXPECT_EQ(impl::WindowSDL::CreateClassName(""), "Velmocore-Window_");
    EXPECT_EQ(impl::WindowSDL::CreateClassName("Dark Manor"), "Velmocore-Window_Dark_Manor");
    EXPECT_EQ(impl::WindowSDL::CreateClassName(" a  b"), "Velmocore-Window__a__b");
}

} // namespace
} // namespace zyn
