#pragma once

#include "engine/runtime/RefCounter.h"

#include <chrono>
#include <string>

namespace zyn {

// What the scripts of the Lua states that share it may spend between two turns of the game:
// instructions, time (seconds of the thread's processor time while script code runs),
// memory held, and how deep calls from the engine into scripts nest. A game gives all the
// states of a level one budget, so that no state, hook or snippet starts a budget of its
// own; the game turns it after every frame it shows. A budget that the game does not turn
// starts a turn at each outermost call instead, for a state that runs on its own.
class ScriptBudget : public RefCounter {
public:
    enum class e_Turns { EachCall, ByGame };

    static constexpr long long c_DefaultInstructionLimit = 10000000;
    static constexpr long long c_DefaultMemoryLimit = 64LL << 20;
    static constexpr double c_DefaultTimeLimit = 5.0;
    // Calls from the engine into scripts nested in one another: a level script that waits,
    // a hook that runs meanwhile, a snippet function that the hook calls, and so on. Each
    // level may hold Lua's own nesting of about 200 C calls per state, and the stack of the
    // game's loop that runs while a script waits; this many fit the 8 MB stack with room.
    static constexpr int c_DepthLimit = 20;

    explicit ScriptBudget(e_Turns turns = e_Turns::EachCall);

    // At least 1.
    void SetInstructionLimit(long long limit);
    long long GetInstructionLimit() const { return m_InstructionLimit; }
    void SetTimeLimit(double seconds) { m_TimeLimit = seconds; }
    // At least 1 MB.
    void SetMemoryLimit(long long bytes);
    long long GetMemoryLimit() const { return m_MemoryLimit; }
    long long GetMemoryUse() const { return m_MemoryUse; }

    // The game has taken a turn: the count, the time and a refused allocation start anew.
    void NewTurn();

    // A call from the engine into a script begins; false, with nothing changed, when calls
    // already nest as deep as the limit. Every true is followed by one Leave.
    bool Enter();
    void Leave();
    int GetDepth() const { return m_Depth; }

    void Count(long long instructions) { m_Instructions += instructions; }
    // Whether the memory may grow by so many bytes; once it may not, the limit counts as
    // passed until the call that asked ends.
    bool MayGrow(long long growth);
    void AddMemory(long long growth) { m_MemoryUse += growth; }
    // The call that was refused memory has ended.
    void ClearMemoryRefusal() { m_MemoryRefused = false; }
    bool IsMemoryRefused() const { return m_MemoryRefused; }
    // The game is ending: script code stops at its next check until the next outermost call.
    void Stop() { m_Stopping = true; }

    // What the error of a passed limit says, without a position; empty within the limits.
    std::string LimitPassed();
    // The same for the limits of what scripts spend, leaving out that the game is ending.
    std::string SpentMessage() const;
    // The same for a call from the engine that begins now: empty, too, when the call starts
    // a turn of its own; at the outermost level only the count and the memory tell.
    std::string SpentBeforeCall() const;
    std::string MemoryMessage() const;

private:
    using Clock = std::chrono::steady_clock;
    static double ThreadSeconds();
    // Seconds that script code has run in this turn, on the wall clock and in processor time.
    double WallSpent(Clock::time_point now) const;
    double ProcessorSpent() const;

    e_Turns m_Turns;
    long long m_InstructionLimit = c_DefaultInstructionLimit;
    long long m_Instructions = 0;
    double m_TimeLimit = c_DefaultTimeLimit;
    // What script code spent of the turn before the outermost running call began.
    double m_SpentWall = 0.0;
    double m_SpentProcessor = 0.0;
    // When the outermost running call began, or the turn, whichever came later.
    Clock::time_point m_StartWall;
    double m_StartProcessor = 0.0;
    Clock::time_point m_LastQuitCheck;
    bool m_Stopping = false;
    long long m_MemoryLimit = c_DefaultMemoryLimit;
    long long m_MemoryUse = 0;
    bool m_MemoryRefused = false;
    int m_Depth = 0;
};

} // namespace zyn
