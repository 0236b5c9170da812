/*
 * Drives real SDL windows on the X server of the test run and checks what outside tools such as
 * xprop, xwininfo and xdotool report: titles and class names, window sizes in windowed and
 * full-screen modes, rescaled clicks and translated keys, named cursors, and the single-instance
 * lock. Each test makes its windows through the desktop via Create. It reads each window's X id
 * with XWindowOf and passes that id to a shell command through RunCommand, whose text output the
 * test searches. The cursor folder and the data directory are process-wide settings, so the tests
 * that change them set them back before they end.
 */
#include "engine/platform/SingleInstanceLock.h"
#include "engine/platform/WindowSDL.h"
#include "engine/shell/Desktop.h"
#include "engine/shell/WindowModeController.h"

#include "engine/resources/ResourceLoader.h"

#include "support/DataTree.h"
#include "support/FuzzCorpus.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"
#include "support/X11WindowTest.h"

// Before SDL's window-manager header, whose Xlib macros would break gtest's.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace zyn {
namespace {

// Returns the command's output as text, which the tests search for the values they expect; the
// cursor test treats an empty result from convert as success.
std::string RunCommand(const std::string & command)
{
    return test::CommandOutput(command);
}

unsigned long XWindowOf(const Window & window)
{
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in before it answers; without it
    // the query fails.
    SDL_VERSION(&info.version);
    // Returns 0 when SDL cannot answer or the window is not an X11 window, so the commands below
    // then get id 0 rather than a crash.
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window *>(window.GetHandle()), &info) || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return info.info.x11.window;
}

// Writes keyboard and mouse input as text lines into one vector, so the order of presses, keys and
// text across both sources is kept for comparison.
class InputLog : public KeyboardInputEventSink, public MouseInputEventSink {
public:
    void OnKeyDown(KeyboardInput &, e_Key key) override { log.push_back("down " + KeyboardInput::GetKeyName(key)); }
    // Logs the UTF-16 code unit as a number, so typing a gives the line "text 97".
    void OnInputText(KeyboardInput &, char16_t ch) override { log.push_back("text " + std::to_string(ch)); }
    void OnMouseButtonDown(MouseInput &, const MouseInputButtonEvent & e) override
    {
        // The engine reports this position already rescaled to the video mode, which differs from
        // SDL's pixel position.
        const PointT<int> & p = e.GetHitTestInfo().GetMousePosition();
        log.push_back("press " + MouseInput::GetButtonName(e.GetButton()) + " " + std::to_string(p.x) + "," +
                      std::to_string(p.y));
    }

    std::vector<std::string> log;
};

// Real windows on the X server of the test run (xvfb-run).
class WindowSDLX11Test : public test::X11WindowTest {
protected:
    // Makes a window through the desktop with no parent monitor and an empty name argument, then
    // calls PumpFor(200) before handing it back, so every test starts after that wait.
    RefCounterPtr<Window> Create(const VideoMode & mode, bool fullScreen)
    {
        RefCounterPtr<Window> window;
        Desktop::Instance().CreateNewWindow(nullptr, mode, fullScreen, false, "", window);
        PumpFor(200);
        return window;
    }

};

TEST_F(WindowSDLX11Test, TheServerSeesTheTitleAndTheVideoModeSize)
{
    const RefCounterPtr<Window> window = Create(VideoMode(640, 480, 32), false);
    window->SetTitle("Brimlock \xC3\xA9t\xC3\xA9");
    // Pumps so that the new title reaches the server before xprop reads it.
    PumpFor(100);
    const std::string id = std::to_string(XWindowOf(*window));
    // _NET_WM_NAME must carry the whole UTF-8 title in quotes, while the older WM_NAME is checked
    // only for its ASCII part.
    EXPECT_NE(RunCommand("xprop -id " + id + " _NET_WM_NAME").find("\"Brimlock \xC3\xA9t\xC3\xA9\""), std::string::npos);
    EXPECT_NE(RunCommand("xprop -id " + id + " WM_NAME").find("Brimlock"), std::string::npos);
    const std::string info = RunCommand("xwininfo -id " + id);
    EXPECT_NE(info.find("Width: 640"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 480"), std::string::npos) << info;
    EXPECT_NE(RunCommand("xprop -id " + id + " WM_CLASS").find("Velmocore-Window_"), std::string::npos);
}

TEST_F(WindowSDLX11Test, FullScreenDrawableHasTheVideoModeSize)
{
    const RefCounterPtr<Window> window = Create(VideoMode(800, 600, 32), true);
    EXPECT_TRUE(window->IsFullScreen());
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window *>(window->GetHandle()), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    const std::string info = RunCommand("xwininfo -id " + std::to_string(XWindowOf(*window)));
    EXPECT_NE(info.find("Width: 800"), std::string::npos) << info;

    // A mode the display offers is taken as the display's mode.
    window->SetVideoMode(VideoMode(1280, 1024, 32), true);
    PumpFor(100);
    SDL_GL_GetDrawableSize(static_cast<SDL_Window *>(window->GetHandle()), &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
    EXPECT_TRUE(SDL_GetWindowFlags(static_cast<SDL_Window *>(window->GetHandle())) & SDL_WINDOW_FULLSCREEN);
    // No window manager runs on the test's server to answer SDL's request: the window covers
    // the monitor all the same, where it would keep its windowed place and size.
    const std::string full = RunCommand("xwininfo -id " + std::to_string(XWindowOf(*window)));
    // Each pattern ends in a newline, so that, for example, "Width: 1280" cannot match a longer
    // number such as 12800.
    for (const char * line : {"Absolute upper-left X:  0\n", "Absolute upper-left Y:  0\n", "Width: 1280\n", "Height: 1024\n"}) {
        EXPECT_NE(full.find(line), std::string::npos) << line << full;
    }

    // Leaving full screen at 640x480 must restore both the drawable size and the size the server
    // sees.
    window->SetVideoMode(VideoMode(640, 480, 32), false);
    PumpFor(100);
    EXPECT_FALSE(window->IsFullScreen());
    SDL_GL_GetDrawableSize(static_cast<SDL_Window *>(window->GetHandle()), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    const std::string windowed = RunCommand("xwininfo -id " + std::to_string(XWindowOf(*window)));
    EXPECT_NE(windowed.find("Width: 640\n"), std::string::npos) << windowed;
}

TEST_F(WindowSDLX11Test, ClicksAndKeysArriveRescaledAndTranslated)
{
    const RefCounterPtr<Window> window = Create(VideoMode(400, 300, 32), false);
    InputLog input;
    window->GetKeyboardInput().GetEventSource().AddSink(input);
    window->GetMouseInput().GetEventSource().AddSink(input);
    const std::string id = std::to_string(XWindowOf(*window));
    // The client area grows to twice the mode: positions come back at half.
    RunCommand("xdotool windowsize --sync " + id + " 800 600 windowfocus --sync " + id);
    PumpFor(200);

    // A click at 200,100 in an 800x600 client over a 400x300 mode is expected back as 100,50.
    RunCommand("xdotool mousemove --window " + id + " 200 100 click 1");
    // Waits up to 2000 ms for the last line to start with "press", because xdotool's motion and
    // click arrive asynchronously.
    EXPECT_TRUE(PumpFor(2000, [&] { return !input.log.empty() && input.log.back().rfind("press", 0) == 0; }));
    ASSERT_FALSE(input.log.empty());
    EXPECT_EQ(input.log.back(), "press Left 100,50");

    using Log = std::vector<std::string>;
    // Clears the log, sends the named keys, waits until at least the expected number of lines has
    // arrived, then drops adjacent duplicate lines.
    const auto keys = [&](const std::string & names, size_t expected) {
        input.log.clear();
        RunCommand("xdotool key " + names);
        PumpFor(2000, [&] { return input.log.size() >= expected; });
        // xdotool maps keys the server's keymap lacks onto spare key codes, and SDL then
        // reports the held modifier again while it reconciles the keymap.
        Log log = input.log;
        log.erase(std::unique(log.begin(), log.end()), log.end());
        return log;
    };
    // KP_Enter yields two downs, the keypad code and VirtualReturn, and a yields a key and its
    // text; F9 leaves no line.
    EXPECT_EQ(keys("KP_Home Home KP_Enter Alt_R Control_R F9 a", 7),
        (Log {"down Numpad7", "down Home", "down NumpadReturn", "down VirtualReturn", "down Alt", "down Control",
            "down A", "text 97"}));
    // With Num Lock on the keypad still gives keypad codes and the arrows navigation codes.
    ASSERT_FALSE(SDL_GetModState() & KMOD_NUM);
    // Turns Num Lock on and waits until SDL's modifier state shows it, because the keys that
    // follow depend on it.
    RunCommand("xdotool key Num_Lock");
    PumpFor(2000, [] { return (SDL_GetModState() & KMOD_NUM) != 0; });
    ASSERT_TRUE(SDL_GetModState() & KMOD_NUM);
    // With Num Lock on, KP_7 and KP_Decimal add text lines besides their keypad codes, while Home
    // and Delete stay navigation keys.
    EXPECT_EQ(keys("KP_7 Home KP_Decimal Delete", 6), (Log {"down Numpad7", "text 55", "down Home",
                                                             "down NumpadDecimal", "text 46", "down Delete"}));
    // Turns Num Lock off again, since the server's lock state outlives the test and the
    // ASSERT_FALSE above would fail on the next run.
    RunCommand("xdotool key Num_Lock");
    // Removes the sinks before input goes out of scope, so the window keeps no reference to a
    // destroyed log.
    window->GetKeyboardInput().GetEventSource().RemoveSink(input);
    window->GetMouseInput().GetEventSource().RemoveSink(input);
}

TEST_F(WindowSDLX11Test, TheControllerSizesTheWindowForTheDisplay)
{
    // The test server's one display mode is 1280x1024, with a work area of 1256x980 inside the frame.
    RefCounterPtr<Monitor> monitor;
    Desktop::Instance().GetPrimaryMonitor(monitor);
    const RefCounterPtr<WindowModeController> controller(
        new WindowModeController(DesignVideoModes(640, 1920, 480, 1200, 32), VideoMode(), *monitor, true, false));
    Window & window = controller->GetWindow();
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_EQ(window.GetVideoMode(), VideoMode(1280, 1024, 32));

    ASSERT_TRUE(controller->SetFullScreen(false));
    PumpFor(200);
    // The windowed size keeps the full-screen aspect at the work area's height: 980 × 1280 / 1024
    // = 1225.
    EXPECT_EQ(window.GetVideoMode(), VideoMode(1225, 980, 32));
    const std::string info = RunCommand("xwininfo -id " + std::to_string(XWindowOf(window)));
    EXPECT_NE(info.find("Width: 1225"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 980"), std::string::npos) << info;
}

TEST_F(WindowSDLX11Test, NamedCursorsComeFromImagesElseFromTheSystem)
{
    const test::TempFolder folder;
    // convert prints nothing on success, so an empty output means pointer.png was written.
    ASSERT_EQ(RunCommand("convert -size 16x16 xc:red " + (folder / "pointer.png")), "");
    // Cursor pictures pass the engine's own decoders: a GIF named ".png" is no cursor.
    test::WriteFileBytes(folder / "gif.png", test::ReadCorpusFile("image/cursor-gif-named-png.png"));
    // The cursor folder is process-wide, so it is set before the window is made and reset to empty
    // at the end of the test.
    impl::WindowSDL::SetCursorFolder(folder.Path());
    const RefCounterPtr<Window> window = Create(VideoMode(320, 240, 32), false);
    EXPECT_FALSE(window->SetCursorByName("gif"));

    // Names match without regard to case, as the later "POINTER" call shows: "Pointer" loads
    // pointer.png.
    EXPECT_TRUE(window->SetCursorByName("Pointer"));
    SDL_Cursor * image = SDL_GetCursor();
    EXPECT_NE(image, SDL_GetDefaultCursor());
    // No hand.png exists, so this cursor comes from the system, and the call still reports
    // success.
    EXPECT_TRUE(window->SetCursorByName("hand"));
    EXPECT_NE(SDL_GetCursor(), image);
    // A name that finds nothing returns false and puts SDL's default cursor back.
    EXPECT_FALSE(window->SetCursorByName("NoSuchCursor"));
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
    EXPECT_FALSE(window->SetCursorByName(""));
    // The same name in another case returns the cached cursor object instead of loading a second
    // one.
    EXPECT_TRUE(window->SetCursorByName("POINTER"));
    EXPECT_EQ(SDL_GetCursor(), image) << "a cursor is loaded once per name";

    // A name that names no cursor is not looked for again at each frame; but such names, which
    // a script can make up anew at each frame, are remembered only a few at a time.
    EXPECT_FALSE(window->SetCursorByName("late"));
    ASSERT_EQ(RunCommand("convert -size 16x16 xc:blue " + (folder / "late.png")), "");
    EXPECT_FALSE(window->SetCursorByName("late")) << "a missing name is remembered";
    // A thousand made-up misses push "late" out of the remembered misses, so the next lookup finds
    // the new file.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(window->SetCursorByName("made up " + std::to_string(i)));
    }
    EXPECT_TRUE(window->SetCursorByName("late")) << "the missing names are forgotten once there are many";
    EXPECT_TRUE(window->SetCursorByName("Pointer"));
    EXPECT_EQ(SDL_GetCursor(), image) << "the cursors found are kept";

    // ShowSystemCursor drives SDL's global cursor visibility, which SDL_ShowCursor(SDL_QUERY)
    // reads without changing it.
    window->ShowSystemCursor(false);
    EXPECT_FALSE(window->IsSystemCursorShown());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    window->ShowSystemCursor(true);
    EXPECT_TRUE(window->IsSystemCursorShown());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    impl::WindowSDL::SetCursorFolder("");
}

// Each game's windows carry its own class name, and each game's data home its own lock, so
// two games on one desktop hold two locks; only a second start of the same game finds the
// first and brings its window forward.
TEST_F(WindowSDLX11Test, TheClassNameFollowsTheGameTitleAndTheLockTheDataHome)
{
    test::TempFolder data;
    ResourceLoader::Instance().SetDataDirectory(data.Path());
    // Each start writes a game title into framework.xml and clears the loader's cache, so the
    // window takes its class name from the new title.
    auto startGame = [&](const std::string & title) {
        test::WriteTreeFile(data, "GameData/xml/framework.xml",
                            "<framework><GameTitle>" + title + "</GameTitle></framework>");
        ResourceLoader::Instance().ClearCache();
        return Create(VideoMode(200, 100, 32), false);
    };
    const RefCounterPtr<Window> mine = startGame("My Game");
    const RefCounterPtr<Window> other = startGame("Other Game");
    // With no argument, the class name comes from the title now loaded, which is the last one
    // written.
    EXPECT_EQ(impl::WindowSDL::CreateClassName(), "Velmocore-Window_Other_Game");
    // Resets the data directory before the first ASSERT below, so an early return cannot leave the
    // temporary folder set for later tests.
    ResourceLoader::Instance().SetDataDirectory(std::string());
    const std::string mineClass = RunCommand("xprop -id " + std::to_string(XWindowOf(*mine)) + " WM_CLASS");
    const std::string otherClass = RunCommand("xprop -id " + std::to_string(XWindowOf(*other)) + " WM_CLASS");
    EXPECT_NE(mineClass.find("\"Velmocore-Window_My_Game\""), std::string::npos) << mineClass;
    EXPECT_NE(otherClass.find("\"Velmocore-Window_Other_Game\""), std::string::npos) << otherClass;

    const std::string myGame = data / "My Game";
    // Each lock is keyed by its data-home path: the two game paths differ, so both locks are
    // acquired, while a second lock on the same path fails.
    impl::SingleInstanceLock running(myGame);
    ASSERT_TRUE(running.IsAcquired());
    running.PublishWindow(*mine);
    impl::SingleInstanceLock otherGame(data / "Other Game");
    EXPECT_TRUE(otherGame.IsAcquired());
    impl::SingleInstanceLock secondStart(myGame);
    EXPECT_FALSE(secondStart.IsAcquired());
    // The lock that failed finds the window published by the holder and reports success.
    EXPECT_TRUE(secondStart.ActivateRunningInstance());
}

TEST_F(WindowSDLX11Test, ASecondInstanceFindsTheFirstAndBringsItForward)
{
    const test::TempFolder home;
    impl::SingleInstanceLock first(home.Path());
    ASSERT_TRUE(first.IsAcquired());
    const RefCounterPtr<Window> window = Create(VideoMode(320, 240, 32), false);
    first.PublishWindow(*window);
    // Focuses the active window if xdotool reports one, else the first window, so focus has a
    // known starting point.
    RunCommand("xdotool windowfocus --sync $(xdotool getactivewindow 2>/dev/null || echo " +
        std::to_string(XWindowOf(*window)) + ")");
    const RefCounterPtr<Window> other = Create(VideoMode(200, 100, 32), false);
    // Moves focus to the second window, so the check below shows that activation moved focus back.
    RunCommand("xdotool windowfocus --sync " + std::to_string(XWindowOf(*other)));

    impl::SingleInstanceLock second(home.Path());
    EXPECT_FALSE(second.IsAcquired());
    EXPECT_TRUE(second.ActivateRunningInstance());
    // xdotool prints the focused id followed by a newline.
    EXPECT_EQ(RunCommand("xdotool getwindowfocus"), std::to_string(XWindowOf(*window)) + "\n");
}

} // namespace
} // namespace zyn
