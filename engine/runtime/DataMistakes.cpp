/*
 * Logs each distinct mistake text once as a warning: a set kept under one mutex remembers the
 * texts already logged, and Forget empties it and counts one more reading.
 */
#include "engine/runtime/DataMistakes.h"

#include "engine/runtime/FrameworkLog.h"

#include <mutex>
#include <set>

namespace zyn {
namespace {

std::mutex & ReportedMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

std::set<std::string> & Reported()
{
    static std::set<std::string> s_Reported;
    return s_Reported;
}

std::uint64_t & Readings()
{
    static std::uint64_t s_Readings = 0;
    return s_Readings;
}

bool IsFirstReport(const std::string & mistake)
{
    const std::lock_guard<std::mutex> lock(ReportedMutex());
    // The insert's second is true only when the text was not in the set yet, so a repeated text
    // logs nothing.
    return Reported().insert(mistake).second;
}

} // namespace

void DataMistakes::Report(const std::string & mistake)
{
    if (IsFirstReport(mistake)) {
        WriteFrameworkRecord(e_LogRecord::Warning, mistake);
    }
}

void DataMistakes::Forget()
{
    const std::lock_guard<std::mutex> lock(ReportedMutex());
    Reported().clear();
    // The count changes under the same lock as the clear, so GetReadings sees both together.
    ++Readings();
}

std::uint64_t DataMistakes::GetReadings()
{
    const std::lock_guard<std::mutex> lock(ReportedMutex());
    return Readings();
}

} // namespace zyn
