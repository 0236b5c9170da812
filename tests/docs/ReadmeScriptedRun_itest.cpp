// The README's scripted run, run as written: its command, with the input script that the same
// section gives as "into-the-mill.txt", in a folder of its own, where no sound device opens
// but the one that the command itself names.
#include "support/BuildFolder.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace zyn {
namespace {

// The indented block of the text whose first line begins with the words given, without its
// indent; "" when there is none.
std::string IndentedBlock(const std::string & text, const std::string & start)
{
    const std::string indent = "    ";
    std::istringstream lines(text);
    std::string block;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        const bool indented = line.compare(0, indent.size(), indent) == 0;
        if (!inside && indented && line.compare(indent.size(), start.size(), start) == 0) {
            inside = true;
        }
        if (inside && !indented) {
            break;
        }
        if (inside) {
            block += line.substr(indent.size()) + "\n";
        }
    }
    return block;
}

TEST(ReadmeScriptedRunTest, TheExampleRunPlaysIntoTheFirstLevelAndFindsAnObject)
{
    const std::string readme = test::ReadFileBytes(std::string(VELMO_DOCS_DIR) + "/../README.md");
    std::string command = IndentedBlock(readme, "XDG_DATA_HOME=");
    const std::string script = IndentedBlock(readme, "# the main menu shows");
    ASSERT_FALSE(command.empty());
    ASSERT_FALSE(script.empty());
    const std::string program = "build/release/frontend/brimlock";
    const std::size_t at = command.find(program);
    ASSERT_NE(at, std::string::npos) << command;
    command.replace(at, program.size(), test::QuoteForShell((test::BuildFolder() / "frontend/brimlock").string()));

    test::TempFolder folder;
    test::WriteFileBytes(folder / "into-the-mill.txt", script);
    // The tests' own silent sound device is taken away: the command must name one itself.
    EXPECT_EQ(test::RunCommand("cd " + test::QuoteForShell(folder.Path()) +
                               " && env -u ALSOFT_CONF ALSOFT_DRIVERS=no-such-driver XDG_RUNTIME_DIR=" +
                               test::QuoteForShell(folder.Path()) + " " + test::TimeoutCommand(300) + "sh -c " +
                               test::QuoteForShell(command) + " >output.txt 2>&1"),
              0)
        << test::ReadFileBytes(folder / "output.txt");
    // The first level's list, and its count once the first object is found.
    const std::string level = test::ReadFileBytes(folder / "level.txt");
    EXPECT_NE(level.find("0 / 10"), std::string::npos) << level;
    const std::string found = test::ReadFileBytes(folder / "found.txt");
    EXPECT_NE(found.find("1 / 10"), std::string::npos) << found;
}

} // namespace
} // namespace zyn
