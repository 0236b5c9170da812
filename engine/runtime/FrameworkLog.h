#pragma once

#include <functional>
#include <string>

namespace zyn {

// Record types of the engine's log.
enum class e_LogRecord : int {
    Info = 0,
    Exception = 1,
    Warning = 2,
    Error = 3,
};

// Writes one record to the engine's own log stream.
void WriteFrameworkRecord(e_LogRecord type, const std::string & text);

namespace impl {

// Where engine records go until the debug log takes them over; null drops them.
using FrameworkRecordWriter = std::function<void(e_LogRecord, const std::string &)>;
void SetFrameworkRecordWriter(FrameworkRecordWriter writer);

} // namespace impl
} // namespace zyn
