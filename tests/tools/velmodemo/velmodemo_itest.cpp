// Runs the demonstration program, headless and in a window of the test run's X server.
#include "support/ExclusiveDisplay.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

// In a window: the game shows its title, a second start brings the first window forward and
// exits, and a click on its Quit button quits the game, whose log then ends with the run's end records in order.
TEST(VelmodemoTest, AWindowedRunQuitsOnAClickAndAllowsOneInstance)
{
    VELMO_REQUIRE_DISPLAY();
    test::ExclusiveDisplay display;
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

    EXPECT_EQ(test::RunCommand(environment + test::TimeoutCommand(30) + demo + " >second.txt 2>second-errors.txt"), 0);
    // The second start says why it ends, as the message the player sees (one line on standard
    // error where no box can be shown).
    const std::string errors = test::ReadWholeFile(folder.Path() + "/second-errors.txt");
    EXPECT_EQ(errors, "Velmocore Demo: Velmocore Demo is already running.\n");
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
