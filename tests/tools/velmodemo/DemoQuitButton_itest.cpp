// Runs the demonstration in a window of the test run's X server and quits it with its button.
#include "support/ExclusiveDisplay.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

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

TEST(DemoQuitButtonTest, AClickOnTheQuitButtonEndsTheRunInOrder)
{
    VELMO_REQUIRE_DISPLAY();
    test::ExclusiveDisplay display;
    test::TempFolder folder;
    const std::string quoted = test::QuoteForShell(folder.Path());
    // Once the window shows, the pointer goes over the button (world 640, 536 to 780, 584 of
    // an 800 x 600 world stretched over the window) and clicks every tenth of a second until
    // the program ends, for as long as the program may run; the lock and the data stay in the
    // test's folder.
    const double limit = 60;
    const std::string clicker = "(window=$(xdotool search --sync --onlyvisible --name 'Velmocore Demo' | head -n 1)"
                                " && eval $(xdotool getwindowgeometry --shell \"$window\")"
                                " && xdotool mousemove --window \"$window\" $((WIDTH * 710 / 800)) $((HEIGHT * 560 / 600))"
                                " && xdotool click --repeat " +
                                std::to_string(static_cast<int>(test::HangGuardSeconds(limit) * 10)) +
                                " --delay 100 1) >/dev/null 2>&1 &";
    const std::string command = "cd " + quoted + " && export XDG_RUNTIME_DIR=" + quoted + " XDG_DATA_HOME=" + quoted +
                                " SDL_VIDEODRIVER=x11; " + clicker + " " + test::TimeoutCommand(limit, "-s KILL") +
                                test::QuoteForShell(DemoPath()) + " >/dev/null 2>&1";
    ASSERT_EQ(test::RunCommand(command), 0);

    const std::string log =
        test::ReadWholeFile(folder.Path() + "/Velmocore/VelmocoreDemo/ProgramLog/Current/zyn1-debug.log");
    const std::size_t click = log.find("(Info) TButton click. Mouse: Left. Id: screens/Demo/TButton/Quit");
    const std::size_t loop = log.find("(Info) Game loop finished.");
    const std::size_t run = log.find("(Info) Game safe run finished.");
    ASSERT_NE(click, std::string::npos) << log;
    ASSERT_NE(loop, std::string::npos) << log;
    ASSERT_NE(run, std::string::npos) << log;
    EXPECT_LT(click, loop);
    EXPECT_LT(loop, run);
    EXPECT_NE(log.find("(Info) Log file closed.", run), std::string::npos);
}

} // namespace
} // namespace zyn
