#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace zyn {

// The share of the log that the scripts of one level may fill. Everything written while they
// are its cause counts against so many bytes a minute: what they log themselves, what the
// engine logs of their errors and refused calls, their trace output. Past the share the rest
// of that minute's records are dropped, and one line, naming the level, says how many records
// and bytes went; it is written with the level's first record of a later minute, or by Flush.
// WriteFrameworkRecord, WriteSoundRecord, ApplicationStatistics::LogEvent and LuaMachine::Trace
// ask Admit before they write anything, so that no way of logging can miss the share. Only the
// thread that runs the scripts has a cause: what other threads log is never counted.
class ScriptLogShare {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t c_BytesPerMinute = 256 * 1024;

    // While one lives, what the thread writes is caused by the scripts of the level; an inner
    // cause stands for an outer one until it goes.
    class Cause {
    public:
        explicit Cause(std::string level);
        ~Cause();
        Cause(const Cause &) = delete;
        Cause & operator=(const Cause &) = delete;

    protected:
        // No level: what the thread writes is the engine's own.
        Cause();
    };
    // While one lives, the game takes its turns for a script that waits: what the thread
    // writes meanwhile (the game's own cues and records) has no cause, until a cause made
    // inside it, as a hook's, stands for it.
    class GameTurn : public Cause {
    public:
        GameTurn() = default;
    };

    // Whether a text of so many bytes may be written now.
    static bool Admit(std::size_t bytes);
    // The level whose scripts cause what the thread writes now; empty when they do not.
    static std::string CausingLevel();
    // The text with the level whose scripts cause it in front ("LEVEL: text"), when they do
    // and the text does not name it already; otherwise the text as it is.
    static std::string NameCause(const std::string & text);
    // Writes the lines of what was dropped and not yet told of, for every level.
    static void Flush();
};

namespace impl {

// The clock of the shares' minutes (null for the steady clock): tests pass minutes at once.
void SetScriptLogClock(std::function<ScriptLogShare::Clock::time_point()> clock);

} // namespace impl
} // namespace zyn
