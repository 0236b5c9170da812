// Runs the demonstration program headless and reads what it reports.
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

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
std::string RunDemo(const std::string & folder, const std::string & arguments)
{
    return test::CommandOutput("cd '" + folder + "' && SDL_VIDEODRIVER=offscreen '" + DemoPath() + "' " + arguments +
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

} // namespace
} // namespace zyn
