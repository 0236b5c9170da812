/*
 * Finds, photographs and answers SDL message boxes on the X display by running outside X tools and
 * reading their output or exit status. TopLevelWindowsNamed parses xwininfo's list into window
 * ids, MessageBoxesTitled keeps the ones xprop calls dialogs, and the waiting functions poll that
 * every tenth of a second until their hang guard deadline. ShowMessageBoxCommand builds the
 * command that shows a box from a child run of this same test program.
 */
#include "support/MessageBoxWindows.h"

#include "support/HangGuard.h"
#include "support/OutsideTools.h"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace zyn::test {
namespace {

// The top-level windows of that name, from xwininfo's lines such as
//      0x200002 "Velmocore Demo": ()  200x100+540+308  +540+308
std::vector<std::string> TopLevelWindowsNamed(const std::string & name)
{
    std::istringstream lines(StandardOutput("xwininfo -root -children 2>/dev/null"));
    const std::string named = " \"" + name + "\": ";
    std::vector<std::string> windows;
    for (std::string line; std::getline(lines, line);) {
        // The id runs from "0x" to the first blank after it, 0x200002 in the example line, and the
        // name must follow at once as ` "Velmocore Demo": `; a line without "0x" makes both finds
        // npos and is skipped.
        const std::size_t id = line.find("0x");
        const std::size_t end = line.find(' ', id);
        if (id == std::string::npos || end == std::string::npos || line.compare(end, named.size(), named) != 0) {
            continue;
        }
        windows.push_back(line.substr(id, end - id));
    }
    return windows;
}

} // namespace

std::string ShowMessageBoxCommand(const std::string & caption, const std::string & text, const std::string & buttons,
                                  const std::string & environment)
{
    // environment is pasted just before the box variables, so it must end in a blank; the child is
    // this program itself, found through /proc/self/exe, with the test filter narrowed to the one
    // child test.
    return "env " + environment + "VELMO_BOX_CAPTION=" + QuoteForShell(caption) + " VELMO_BOX_TEXT=" + QuoteForShell(text) +
           " VELMO_BOX_BUTTONS=" + QuoteForShell(buttons) + " " +
           QuoteForShell(std::filesystem::read_symlink("/proc/self/exe").string()) +
           " --gtest_filter=MessageBoxChild.ShowsTheBoxOfItsEnvironment";
}

std::vector<std::string> MessageBoxesTitled(const std::string & title)
{
    std::vector<std::string> boxes;
    for (const std::string & window : TopLevelWindowsNamed(title)) {
        // grep -q turns the window type into the exit status, which is 0 only for dialog windows.
        if (RunCommand("xprop -id " + window + " _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG") ==
            0) {
            boxes.push_back(window);
        }
    }
    return boxes;
}

std::string WaitForMessageBox(const std::string & title, double seconds)
{
    const auto deadline = HangGuardDeadline(seconds);
    for (;;) {
        const std::vector<std::string> boxes = MessageBoxesTitled(title);
        if (!boxes.empty()) {
            return boxes.front();
        }
        // The boxes are listed before the deadline is checked, so even a wait of zero seconds
        // looks once.
        if (std::chrono::steady_clock::now() > deadline) {
            return std::string();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bool WaitUntilNoMessageBox(const std::string & title, double seconds)
{
    const auto deadline = HangGuardDeadline(seconds);
    while (!MessageBoxesTitled(title).empty()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

bool SaveMessageBoxPicture(const std::string & window, const std::string & file)
{
    // The window is listed as soon as it is made, before it is shown and drawn: the picture
    // counts once two taken a tenth of a second apart are the same.
    const std::string shot = "import -window " + window + " ";
    const std::string earlier = QuoteForShell(file + ".earlier.png");
    const std::string later = QuoteForShell(file);
    // compare writes the count of differing pixels to standard error, hence the 2>&1 inside the
    // substitution, and null: discards the difference picture; the earlier picture stays on disk
    // beside the file.
    return RunCommand(WaitUntilCommand(10, shot + earlier + " 2>/dev/null && sleep 0.1 && " + shot + later +
                                               " 2>/dev/null && test \"$(compare -metric AE " + earlier + " " + later +
                                               " null: 2>&1)\" = 0")) == 0;
}

bool PressKeyOnMessageBox(const std::string & window, const std::string & key)
{
    // The answer is xdotool's exit status alone; nothing checks that the box took the key.
    return RunCommand("xdotool key --window " + window + " " + key + " 2>/dev/null") == 0;
}

} // namespace zyn::test
