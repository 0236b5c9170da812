#pragma once

#include <string>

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

private:
    int m_File = -1;
    _XDisplay * m_pConnection = nullptr;
};

} // namespace zyn::test
