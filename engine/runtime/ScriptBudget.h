#pragma once

#include "engine/runtime/RefCounter.h"

#include <chrono>
#include <deque>
#include <string>

namespace zyn {

// What the scripts of the Lua states that share it may spend between two turns of the game:
// instructions, time (seconds of the thread's processor time while script code runs),
// memory held, and how deep calls from the engine into scripts nest. A game gives all the
// states of a level one budget, so that no state, hook or snippet starts a budget of its
// own; the game turns it after every frame it shows. A budget that the game does not turn
// starts a turn at each outermost call instead, for a state that runs on its own.
//
// A budget that the game turns also bounds the frames: the processor time that the scripts
// and the host functions they call take in a frame (not the game's own turns that a waiting
// function runs) may pass the frame limit now and then, for a level that sets itself up, but
// once the frames that passed it took more than the slow-frame allowance within the slow-frame
// window, the longest of them aside, the call that runs then, or the next one, ends with an
// error, and the window starts anew.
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
    // Scripts that take more than this of each frame hold the game below ten frames a second.
    static constexpr double c_DefaultFrameLimit = 0.1;
    // Seconds of such frames, the longest aside, that a level may cause within the window: a
    // moment, not a game that stays unplayable. The longest is left out so that one frame
    // within the turn's time limit never passes it alone.
    static constexpr double c_DefaultSlowAllowance = 2.0;
    static constexpr double c_SlowWindow = 10.0;
    // Instructions' worth of work between two readings of the clocks.
    static constexpr long long c_WorkPerClockReading = 1000;

    explicit ScriptBudget(e_Turns turns = e_Turns::EachCall);

    // At least 1.
    void SetInstructionLimit(long long limit);
    long long GetInstructionLimit() const { return m_InstructionLimit; }
    void SetTimeLimit(double seconds)
    {
        m_TimeLimit = seconds;
        m_NextProcessorReading = Clock::time_point::min();
    }
    // Seconds that the scripts may take of a frame, and of frames past that within the window.
    void SetFrameLimit(double seconds, double slowAllowance);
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
    // Counts instructions' worth of work and answers whether LimitPassed is worth asking: at
    // once when the count, the memory, the end of the game or a limit of time already tells,
    // and for the clocks only once so much work has gathered that reading them costs little
    // beside it.
    bool IsCheckDue(long long work)
    {
        m_Instructions += work;
        m_Unread += work;
        return m_Unread >= c_WorkPerClockReading || m_Instructions > m_InstructionLimit || m_MemoryRefused ||
               m_Stopping || m_TimePassed || m_FramesPassed;
    }
    // The time of a host function called by a script of the budget counts as the scripts' in
    // the frame, without a reading of the clock, unless the function waits.
    // A host function is about to let the game take turns (a wait): the frames it shows are
    // the game's, so the scripts' time stops here.
    void BeginWait();
    // A host function called by a script has returned: the scripts' time runs again if it
    // waited.
    void EndHostCall();
    // Whether the memory may grow by so many bytes; once it may not, the limit counts as
    // passed until the call that asked ends.
    bool MayGrow(long long growth);
    void AddMemory(long long growth) { m_MemoryUse += growth; }
    // The call that was refused memory has ended.
    void ClearMemoryRefusal() { m_MemoryRefused = false; }
    bool IsMemoryRefused() const { return m_MemoryRefused; }
    // A call has ended, or was refused, because the scripts passed the frame bound: the
    // calls after it run, and the window starts anew.
    void ClearFramesPassed();
    bool IsFramesPassed() const { return m_FramesPassed; }
    // The game is ending: script code stops at its next check until the next outermost call.
    void Stop() { m_Stopping = true; }

    // What the error of a passed limit says, without a position; empty within the limits.
    // Reads the clocks.
    std::string LimitPassed();
    // The same for the limits of what scripts spend, leaving out that the game is ending.
    std::string SpentMessage() const;
    // The same for a call from the engine that begins now: empty, too, when the call starts
    // a turn of its own; at the outermost level only the count and the memory tell.
    std::string SpentBeforeCall() const;
    std::string MemoryMessage() const;

private:
    // The monotonic clock at the resolution of the system's tick (a few milliseconds): it
    // reads without a system call, several times faster than the exact one, and the checks of
    // a running script read it often for limits of tenths of seconds and more.
    struct Clock {
        using duration = std::chrono::nanoseconds;
        using rep = duration::rep;
        using period = duration::period;
        using time_point = std::chrono::time_point<Clock>;
        static constexpr bool is_steady = true;
        static time_point now();
    };
    static double ThreadSeconds();
    // Seconds that script code has run in this turn, on the wall clock and in processor time.
    double WallSpent(Clock::time_point now) const;
    double ProcessorSpent() const;
    // Whether script code has run for longer than the time limit in this turn. The dear
    // processor time is read only once it may have passed.
    bool IsTimePassed() const;
    // The frame that ends took the scripts so many seconds: notes whether they passed the
    // frame bound.
    void EndFrame(double seconds);
    // Script code (not a host function) of the budget starts or stops running: the frame's
    // time counts it.
    void StartScriptTime(double now);
    void StopScriptTime(double now);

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
    // Instructions' worth of work since the clocks were last read.
    long long m_Unread = 0;
    // Set once the time limit was passed in this turn, and the wall time before which the
    // processor time cannot pass it.
    mutable bool m_TimePassed = false;
    mutable Clock::time_point m_NextProcessorReading;
    // The frame bound: the turns that the game has taken, the scripts' processor time in this
    // frame so far and since when script code runs, the frames that passed the frame limit
    // within the window (when each ended, and its seconds), and whether the bound was passed.
    double m_FrameLimit = c_DefaultFrameLimit;
    double m_SlowAllowance = c_DefaultSlowAllowance;
    long long m_Turn = 0;
    // For each depth of nested calls, whether the script time ran when the call entered.
    unsigned m_RunningWhenEntered = 0;
    double m_FrameSpent = 0.0;
    double m_ScriptStart = 0.0;
    bool m_ScriptRunning = false;
    std::deque<std::pair<Clock::time_point, double>> m_SlowFrames;
    bool m_FramesPassed = false;
    bool m_Stopping = false;
    long long m_MemoryLimit = c_DefaultMemoryLimit;
    long long m_MemoryUse = 0;
    bool m_MemoryRefused = false;
    int m_Depth = 0;
};

} // namespace zyn
