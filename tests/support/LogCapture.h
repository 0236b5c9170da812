#pragma once

#include "engine/runtime/FrameworkLog.h"

#include <string>
#include <utility>
#include <vector>

namespace zyn::test {

// Collects the engine's log records for the lifetime of a test.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    const std::vector<std::pair<e_LogRecord, std::string>> & Records() const { return m_Records; }
    std::size_t Count(e_LogRecord type) const;
    // The texts of the records of the type, in order.
    std::vector<std::string> Texts(e_LogRecord type) const;

private:
    std::vector<std::pair<e_LogRecord, std::string>> m_Records;
};

} // namespace zyn::test
