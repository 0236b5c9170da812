#pragma once

#include "support/HeldFileLock.h"

#include <string>
#include <vector>

struct _XDisplay;

namespace zyn::test {

// Holds the X display of the test run for one test: tests that move the pointer, type or
// stack windows would otherwise see each other's windows and input when run in parallel.
// It also keeps a connection open, since an X server that lost its last client resets and
// refuses connections for a moment.
class ExclusiveDisplay {
public:
    ExclusiveDisplay();
    ~ExclusiveDisplay();
    ExclusiveDisplay(const ExclusiveDisplay &) = delete;
    ExclusiveDisplay & operator=(const ExclusiveDisplay &) = delete;

    // Sets the X server's font path (folders and "built-ins", comma-separated) until the
    // test ends. SDL draws its message boxes with the server's core fonts: where it finds
    // none, a box's text goes to standard error instead. False, with the path left as it
    // was, when a folder of the path is missing.
    bool SetFontPath(const std::string & path);

private:
    // The display's turn, taken before the connection.
    HeldFileLock m_Turn;
    _XDisplay * m_pConnection = nullptr;
    std::vector<std::string> m_FontPath;
    bool m_FontPathSet = false;
};

} // namespace zyn::test
