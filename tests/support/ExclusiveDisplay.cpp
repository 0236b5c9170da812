/*
 * Takes a file lock for the display, then opens an X connection, retrying every 50 ms until a
 * five-second deadline. SetFontPath saves the server's font path on its first call. The destructor
 * puts that path back before it closes the connection.
 */
#include "support/ExclusiveDisplay.h"
#include "support/HangGuard.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace zyn::test {
namespace {

void ApplyFontPath(_XDisplay * connection, const std::vector<std::string> & path)
{
    std::vector<char *> entries;
    for (const std::string & entry : path) {
        // XSetFontPath takes non-const pointers; the strings they point into stay alive in path
        // throughout the call.
        entries.push_back(const_cast<char *>(entry.c_str()));
    }
    XSetFontPath(connection, entries.data(), static_cast<int>(entries.size()));
    // XSync waits for the server to handle the request before returning.
    XSync(connection, False);
}

// The lock file of the display that DISPLAY names.
std::string DisplayLockPath()
{
    const char * display = std::getenv("DISPLAY");
    std::string path = "/tmp/velmo-display";
    for (const char * c = display ? display : ""; *c; ++c) {
        // Slashes and colons become underscores: DISPLAY ":1" gives "/tmp/velmo-display_1.lock",
        // and no DISPLAY gives "/tmp/velmo-display.lock".
        path += (*c == '/' || *c == ':') ? '_' : *c;
    }
    return path + ".lock";
}

} // namespace

ExclusiveDisplay::ExclusiveDisplay() : m_Turn(DisplayLockPath())
{
    const auto deadline = HangGuardDeadline(5);
    m_pConnection = XOpenDisplay(nullptr);
    // Once the deadline passes, the connection stays null, and SetFontPath then returns false.
    while (!m_pConnection && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_pConnection = XOpenDisplay(nullptr);
    }
}

ExclusiveDisplay::~ExclusiveDisplay()
{
    if (m_pConnection && m_FontPathSet) {
        ApplyFontPath(m_pConnection, m_FontPath);
    }
    if (m_pConnection) {
        XCloseDisplay(m_pConnection);
    }
}

bool ExclusiveDisplay::SetFontPath(const std::string & path)
{
    std::vector<std::string> entries;
    std::istringstream list(path);
    for (std::string entry; std::getline(list, entry, ',');) {
        // Every folder is checked before anything changes, so a missing one leaves the server's
        // path as it was.
        if (entry != "built-ins" && !std::filesystem::exists(std::filesystem::path(entry) / "fonts.dir")) {
            return false;
        }
        entries.push_back(entry);
    }
    if (!m_pConnection) {
        return false;
    }
    // Only the first call saves the path, so the destructor restores the path from before the
    // test, not one set in between.
    if (!m_FontPathSet) {
        int count = 0;
        char ** old = XGetFontPath(m_pConnection, &count);
        m_FontPath.assign(old, old + count);
        XFreeFontPath(old);
        m_FontPathSet = true;
    }
    ApplyFontPath(m_pConnection, entries);
    return true;
}

} // namespace zyn::test
