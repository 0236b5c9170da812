#pragma once

#include <string>

namespace zyn::test {

// Holds the X display of the test run for one test: tests that move the pointer, type or
// stack windows would otherwise see each other's windows and input when run in parallel.
class ExclusiveDisplay {
public:
    ExclusiveDisplay();
    ~ExclusiveDisplay();
    ExclusiveDisplay(const ExclusiveDisplay &) = delete;
    ExclusiveDisplay & operator=(const ExclusiveDisplay &) = delete;

private:
    int m_File = -1;
};

} // namespace zyn::test
