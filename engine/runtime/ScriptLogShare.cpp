#include "engine/runtime/ScriptLogShare.h"

#include "engine/runtime/FrameworkLog.h"

#include <map>
#include <utility>
#include <vector>

namespace zyn {
namespace {

constexpr std::chrono::minutes c_Minute(1);
// Levels whose minute is over are forgotten once this many are known.
constexpr std::size_t c_KeptLevels = 64;

// What one level's scripts wrote in the minute that began at start, and what they dropped.
struct Minute {
    ScriptLogShare::Clock::time_point start;
    std::size_t bytes = 0;
    std::size_t droppedRecords = 0;
    std::size_t droppedBytes = 0;
};

std::map<std::string, Minute> & Minutes()
{
    static std::map<std::string, Minute> s_Minutes;
    return s_Minutes;
}

std::function<ScriptLogShare::Clock::time_point()> & MinuteClock()
{
    static std::function<ScriptLogShare::Clock::time_point()> s_Clock;
    return s_Clock;
}

ScriptLogShare::Clock::time_point Now()
{
    const auto & clock = MinuteClock();
    return clock ? clock() : ScriptLogShare::Clock::now();
}

// The levels whose scripts cause what the thread writes, the innermost last; "" for a turn of
// the game that runs inside a script's wait.
thread_local std::vector<std::string> t_Causes;
// The share's own lines are the engine's, not the scripts'.
thread_local bool t_Telling = false;

bool IsCaused()
{
    return !t_Causes.empty() && !t_Causes.back().empty() && !t_Telling;
}

void TellDropped(const std::string & level, Minute & minute)
{
    if (minute.droppedRecords == 0) {
        return;
    }
    t_Telling = true;
    WriteFrameworkRecord(e_LogRecord::Warning, std::to_string(minute.droppedRecords) + " log records (" +
                                                   std::to_string(minute.droppedBytes) + " bytes) of the scripts of " +
                                                   level + " dropped: they passed their share of " +
                                                   std::to_string(ScriptLogShare::c_BytesPerMinute) +
                                                   " bytes a minute.");
    t_Telling = false;
    minute.droppedRecords = 0;
    minute.droppedBytes = 0;
}

void ForgetPastMinutes(ScriptLogShare::Clock::time_point now)
{
    auto & minutes = Minutes();
    for (auto entry = minutes.begin(); entry != minutes.end();) {
        if (now - entry->second.start < c_Minute) {
            ++entry;
            continue;
        }
        TellDropped(entry->first, entry->second);
        entry = minutes.erase(entry);
    }
}

} // namespace

ScriptLogShare::Cause::Cause(std::string level)
{
    t_Causes.push_back(std::move(level));
}

ScriptLogShare::Cause::Cause()
{
    t_Causes.emplace_back();
}

ScriptLogShare::Cause::~Cause()
{
    t_Causes.pop_back();
}

bool ScriptLogShare::Admit(std::size_t bytes)
{
    if (!IsCaused()) {
        return true;
    }
    const Clock::time_point now = Now();
    auto & minutes = Minutes();
    if (minutes.size() >= c_KeptLevels && minutes.find(t_Causes.back()) == minutes.end()) {
        ForgetPastMinutes(now);
    }
    const auto found = minutes.emplace(t_Causes.back(), Minute{now});
    Minute & minute = found.first->second;
    if (now - minute.start >= c_Minute) {
        TellDropped(t_Causes.back(), minute);
        minute = Minute{now};
    }
    // A record alone larger than the share is dropped too: the limit is on bytes.
    if (bytes > c_BytesPerMinute - minute.bytes) {
        ++minute.droppedRecords;
        minute.droppedBytes += bytes;
        return false;
    }
    minute.bytes += bytes;
    return true;
}

std::string ScriptLogShare::CausingLevel()
{
    return IsCaused() ? t_Causes.back() : std::string();
}

std::string ScriptLogShare::NameCause(const std::string & text)
{
    const std::string level = CausingLevel();
    if (level.empty() || text.find(level) != std::string::npos) {
        return text;
    }
    return level + ": " + text;
}

void ScriptLogShare::Flush()
{
    for (auto & entry : Minutes()) {
        TellDropped(entry.first, entry.second);
    }
}

namespace impl {

void SetScriptLogClock(std::function<ScriptLogShare::Clock::time_point()> clock)
{
    MinuteClock() = std::move(clock);
}

} // namespace impl
} // namespace zyn
