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

// Writes one whole record to the engine's own log stream (GetFrameworkLogStream), unless it is
// past the share of the scripts that caused it (ScriptLogShare).
void WriteFrameworkRecord(e_LogRecord type, const std::string & text);

namespace impl {

// Also hands every record of WriteFrameworkRecord to the writer (null for none), whether or
// not the log is enabled; tests observe the engine's records through it.
using FrameworkRecordWriter = std::function<void(e_LogRecord, const std::string &)>;
void SetFrameworkRecordWriter(FrameworkRecordWriter writer);

} // namespace impl
} // namespace zyn
