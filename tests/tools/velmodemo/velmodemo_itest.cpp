// Runs the demonstration program, headless and in a window of the test run's X server.
#include "support/ExclusiveDisplay.h"
#include "support/HangGuard.h"
#include "support/MessageBoxWindows.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace zyn {
namespace {

std::string DemoPath()
{
    // The tests live in build/<flavour>/tests, the program in build/<flavour>/tools/velmodemo.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "tools/velmodemo/velmodemo").string();
}

// The program's standard output, run in the folder (where it writes its screenshots).
std::string RunDemo(const std::string & folder, const std::string & arguments, const std::string & variables = "")
{
    // A data home of its own, which holds the one-instance lock: no other run of the
    // demonstration counts as this one's first instance. The variables given may name another.
    return test::CommandOutput("cd '" + folder + "' && env SDL_VIDEODRIVER=offscreen XDG_RUNTIME_DIR='" + folder +
                               "' XDG_DATA_HOME='" + folder + "' " +
                               variables + " " + test::TimeoutCommand(60) + "'" + DemoPath() + "' " + arguments +
                               " 2>/dev/null");
}

// The game's switches count with a value after "=" or ":", which is not read.
TEST(VelmodemoTest, TheGameSwitchesCountWithAValue)
{
    test::TempFolder folder;
    struct Case {
        const char * arguments;
        const char * report;
    };
    const Case cases[] = {
        {"-DEBUG=1 -lowperformance:0", "Switches: debug yes, lowperformance yes"},
        {"/debug", "Switches: debug yes, lowperformance no"},
        {"debug=1 -lowperf", "Switches: debug no, lowperformance no"},
    };
    for (const Case & c : cases) {
        const std::string output = RunDemo(folder.Path(), c.arguments);
        EXPECT_NE(output.find(std::string(c.report) + "\n"), std::string::npos) << c.arguments << "\n" << output;
    }
}

// Without a display the demonstration draws its scenes offscreen and writes one PNG
// screenshot of each.
TEST(VelmodemoTest, HeadlessRunsWritePngScreenshots)
{
    test::TempFolder folder;
    RunDemo(folder.Path(), "");
    for (const char * name : {"velmodemo_sprites.png", "velmodemo_text.png"}) {
        const std::string path = folder.Path() + "/" + name;
        EXPECT_EQ(test::StandardOutput("identify -format '%m' " + test::QuoteForShell(path)), "PNG") << name;
    }
}

// The engine's scripted-run variables make a run repeat itself: the same frames, whichever
// renderer draws them, and the window closes at the frame limit.
TEST(VelmodemoTest, AScriptedRunDrawsTheSameFramesEveryTime)
{
    for (const char * renderer : {"", "-renderer=dx8"}) {
        test::TempFolder folder;
        test::WriteFileBytes(folder / "script.txt", "75 shot middle\n150 shot after-the-limit\n");
        for (const char * run : {"first", "second"}) {
            const std::string variables = "XDG_DATA_HOME=" +
                                          test::QuoteForShell(folder / run) + " VELMO_FRAMES_DIR=" + run +
                                          " VELMO_FRAME_TIME=0.02 VELMO_SEED=3 VELMO_FRAME_EVERY=50 " +
                                          "VELMO_RUN_FRAMES=100 VELMO_INPUT_SCRIPT=script.txt";
            RunDemo(folder.Path(), renderer, variables);
            const std::string log =
                test::ReadWholeFile(folder / run + "/Velmocore/VelmocoreDemo/ProgramLog/Current/zyn1-debug.log");
            EXPECT_NE(log.find("Scripted run over at frame 100: closing the window."), std::string::npos) << log;
            EXPECT_FALSE(std::filesystem::exists(folder / run + "/after-the-limit.png"));
        }
        for (const char * picture : {"frame-000050.png", "middle.png", "frame-000100.png"}) {
            EXPECT_EQ(test::CommandOutput("compare -metric AE " + test::QuoteForShell(folder / "first/" + picture) + " " +
                                          test::QuoteForShell(folder / "second/" + picture) + " null: 2>&1"),
                "0")
                << renderer << " " << picture;
        }
    }
}

// The two kinds of display a player may have: one whose X server has core fonts, on which a
// message box shows and waits for the player, and one without, on which its text goes to
// standard error. Each case sets the font path of its test's own X server, so that every
// machine runs both.
struct DisplayFonts {
    const char * name;
    const char * fontPath;
    bool showsBoxes;
};

// The test's name tells the display kind; so does its printed parameter.
void PrintTo(const DisplayFonts & fonts, std::ostream * out)
{
    *out << fonts.name;
}

class VelmodemoWindowTest : public ::testing::TestWithParam<DisplayFonts> {};

// A second start while the first runs, in the shell environment given, says so as the player
// meets it: in a box titled as the game, which shows just what the engine's box of that title
// and text shows, answered with Return; where no box can be drawn, in one line on standard
// error. Either way it then ends with 0.
void ExpectASecondStartToSayItRuns(const test::TempFolder & folder, const std::string & environment,
                                   const std::string & demo, bool box)
{
    const std::string title = "Velmocore Demo";
    const std::string text = "Velmocore Demo is already running.";
    if (!box) {
        EXPECT_EQ(test::RunCommand(environment + test::TimeoutCommand(30) + "env " + test::c_WithoutBoxPrograms + demo +
                                   " >second.txt 2>second-errors.txt"),
                  0);
        EXPECT_EQ(test::ReadFileBytes(folder / "second-errors.txt"), title + ": " + text + "\n");
        EXPECT_TRUE(test::MessageBoxesTitled(title).empty());
        return;
    }
    // The engine's own box of the same words first, for comparison.
    ASSERT_EQ(test::RunCommand(environment + "(" + test::ShowMessageBoxCommand(title, text) +
                               " >expected.txt 2>&1 </dev/null &)"),
              0);
    std::string shown = test::WaitForMessageBox(title, 30);
    ASSERT_FALSE(shown.empty()) << test::ReadFileBytes(folder / "expected.txt");
    EXPECT_TRUE(test::SaveMessageBoxPicture(shown, folder / "expected.png"));
    EXPECT_TRUE(test::PressKeyOnMessageBox(shown, "Return"));
    ASSERT_TRUE(test::WaitUntilNoMessageBox(title, 30));

    ASSERT_EQ(test::RunCommand(environment + "(" + demo +
                               " >second.txt 2>second-errors.txt </dev/null; echo $? >second.rc) >/dev/null 2>&1 &"),
              0);
    shown = test::WaitForMessageBox(title, 30);
    ASSERT_FALSE(shown.empty()) << test::ReadFileBytes(folder / "second-errors.txt");
    EXPECT_TRUE(test::SaveMessageBoxPicture(shown, folder / "shown.png"));
    EXPECT_EQ(test::CommandOutput("compare -metric AE " + test::QuoteForShell(folder / "expected.png") + " " +
                                  test::QuoteForShell(folder / "shown.png") + " null: 2>&1"),
              "0");
    EXPECT_TRUE(test::PressKeyOnMessageBox(shown, "Return"));
    EXPECT_EQ(test::RunCommand(test::WaitUntilCommand(30, "test -s " + test::QuoteForShell(folder / "second.rc"))), 0);
    EXPECT_EQ(test::ReadFileBytes(folder / "second.rc"), "0\n");
    EXPECT_EQ(test::ReadFileBytes(folder / "second-errors.txt"), "");
}

// In a window: the game shows its title, a second start brings the first window forward,
// says so and exits, and a click on its Quit button quits the game, whose log then ends with the run's end records in order.
TEST_P(VelmodemoWindowTest, AWindowedRunQuitsOnAClickAndAllowsOneInstance)
{
    VELMO_REQUIRE_DISPLAY();
    test::ExclusiveDisplay display;
    ASSERT_TRUE(display.SetFontPath(GetParam().fontPath)) << "xfonts-base is not installed";
    test::TempFolder folder;
    const std::string environment = "cd " + test::QuoteForShell(folder.Path()) + " && export XDG_DATA_HOME=" +
                                    test::QuoteForShell(folder.Path()) + " SDL_VIDEODRIVER=x11 && ";
    const std::string demo = test::QuoteForShell(DemoPath());
    std::string first;
    const std::string background = "(" + demo + " >first.txt 2>&1; echo $? >first.rc) >/dev/null 2>&1 & echo $!";
    ASSERT_EQ(test::RunCommand(environment + background, first), 0);
    first = first.substr(0, first.find('\n'));
    std::string window;
    ASSERT_EQ(
        test::RunCommand(test::TimeoutCommand(30) + "xdotool search --sync --name '^Velmocore Demo$' | head -1", window), 0);
    window = window.substr(0, window.find('\n'));
    ASSERT_FALSE(window.empty());

    ExpectASecondStartToSayItRuns(folder, environment, demo, GetParam().showsBoxes);
    EXPECT_EQ(test::StandardOutput("xdotool getwindowfocus"), window + "\n");
    EXPECT_EQ(test::StandardOutput("xdotool getwindowname " + window), "Velmocore Demo\n");

    // A click on the Quit button (world 640, 536 to 780, 584 of an 800 x 600 world stretched
    // over the window) counts once the screen has opened; until the game ends, click again whenever
    // half a second passes without its end (the window may already be gone while it ends).
    const std::string click = "eval $(xdotool getwindowgeometry --shell " + window + ") && xdotool mousemove --window " +
                              window + " $((WIDTH * 710 / 800)) $((HEIGHT * 560 / 600)) click 1";
    EXPECT_EQ(test::RunCommand(test::TimeoutCommand(30) + "sh -c 'while kill -0 " + first + " 2>/dev/null; do { " + click +
                  "; } 2>/dev/null; timeout 0.5 tail --pid=" + first + " -f /dev/null; done; exit 0'"),
        0);
    EXPECT_EQ(test::ReadWholeFile(folder.Path() + "/first.rc"), "0\n");
    const std::string log =
        test::ReadWholeFile(folder.Path() + "/Velmocore/VelmocoreDemo/ProgramLog/Current/zyn1-debug.log");
    const std::size_t loop = log.find("Game loop finished.");
    const std::size_t unsafe = log.find("UnsafeRun called successfully.");
    const std::size_t safe = log.find("Game safe run finished.");
    const std::size_t shutdown = log.find("RuntimeEnvironment shutdown.");
    ASSERT_NE(loop, std::string::npos) << log;
    EXPECT_LT(loop, unsafe);
    EXPECT_LT(unsafe, safe);
    EXPECT_LT(safe, shutdown);
}

INSTANTIATE_TEST_SUITE_P(Displays, VelmodemoWindowTest,
                         ::testing::Values(DisplayFonts{"CoreFonts", test::c_CoreFontPath, true},
                                           DisplayFonts{"NoCoreFonts", test::c_NoCoreFontPath, false}),
                         [](const ::testing::TestParamInfo<DisplayFonts> & info) { return info.param.name; });

// SIGTERM, as a desktop session's logout or `kill` sends it, ends the game the way its
// close button does: through the end of the game loop, not by dying on the spot.
TEST(VelmodemoTest, TerminationSignalEndsTheRunLikeTheCloseButton)
{
    VELMO_REQUIRE_DISPLAY();
    test::ExclusiveDisplay display;
    test::TempFolder folder;
    const std::string environment = "cd " + test::QuoteForShell(folder.Path()) + " && export XDG_DATA_HOME=" +
                                    test::QuoteForShell(folder.Path()) + " XDG_RUNTIME_DIR=" +
                                    test::QuoteForShell(folder.Path()) + " SDL_VIDEODRIVER=x11 && ";
    std::string pid;
    ASSERT_EQ(test::RunCommand(environment + "exec " + test::QuoteForShell(DemoPath()) +
                                   " >/dev/null 2>&1 </dev/null & echo $!",
                  pid),
        0);
    pid = pid.substr(0, pid.find('\n'));
    ASSERT_EQ(test::RunCommand(test::TimeoutCommand(30) + "xdotool search --sync --name '^Velmocore Demo$' >/dev/null"), 0);

    EXPECT_EQ(
        test::RunCommand("kill -TERM " + pid + " && " + test::TimeoutCommand(30) + "tail --pid=" + pid + " -f /dev/null"), 0);
    const std::string log =
        test::ReadWholeFile(folder.Path() + "/Velmocore/VelmocoreDemo/ProgramLog/Current/zyn1-debug.log");
    EXPECT_NE(log.find("Window want to close."), std::string::npos) << log;
    EXPECT_NE(log.find("Game loop finished."), std::string::npos) << log;
    EXPECT_NE(log.find("RuntimeEnvironment shutdown."), std::string::npos) << log;
}

} // namespace
} // namespace zyn
