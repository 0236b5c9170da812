#pragma once

#include "engine/runtime/RefCounter.h"

#include <chrono>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zyn {

// What the scripts of the Lua states that share it may spend between two turns of the game:
// instructions and memory together, time (seconds of the thread's processor time while
// script code runs) each state on its own, and how deep calls from the engine into scripts
// nest. A game gives all the states of a level one budget, so that no state, hook or snippet
// starts a budget of its own; the game turns it after every frame it shows. A budget that the
// game does not turn starts a turn at each outermost call instead, for a state that runs on
// its own.
//
// Time is counted for the state whose code runs (the innermost call, with the host functions
// it calls that do not wait), and its limits stop that state alone: the turn's time limit, and
// for a budget that the game turns, the frame bound. A state's frames may pass the frame limit
// now and then, for a level that sets itself up, but once its frames that passed it took more
// than the slow-frame allowance within the slow-frame window, every one counted (a frame longer
// than the allowance passes it alone), its call that runs then, or its next one, ends with an
// error, and its window starts anew. The ScriptClock interrupts the state at the moment either
// limit passes, and at once when the game ends or the memory is refused.
//
// Work that the engine does in later frames for what a state's calls made (effects, waits)
// is charged to that state's frame as its own time (ChargeEngineWork, through a
// ScriptWorkCharge), so that the frame bound stops the state whose calls cost the frames.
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
    // Seconds of such frames that a state may cause within the window: a moment, not a game
    // that stays unplayable.
    static constexpr double c_DefaultSlowAllowance = 2.0;
    static constexpr double c_SlowWindow = 10.0;

    explicit ScriptBudget(e_Turns turns = e_Turns::EachCall);
    ~ScriptBudget() override;

    // At least 1.
    void SetInstructionLimit(long long limit);
    long long GetInstructionLimit() const { return m_InstructionLimit; }
    void SetTimeLimit(double seconds);
    // Seconds that a state's scripts may take of a frame, and of frames past that within the
    // window.
    void SetFrameLimit(double seconds, double slowAllowance);
    // At least 1 MB.
    void SetMemoryLimit(long long bytes);
    long long GetMemoryLimit() const { return m_MemoryLimit; }
    long long GetMemoryUse() const { return m_MemoryUse; }

    // The game has taken a turn: the count, the time and a refused allocation start anew.
    void NewTurn();

    // A call from the engine into the script of the state (any address that names it) begins;
    // false, with nothing changed, when calls already nest as deep as the limit. Every true is
    // followed by one Leave.
    bool Enter(const void * state);
    void Leave();
    int GetDepth() const { return static_cast<int>(m_Callers.size()); }
    // The state is gone: its time is forgotten.
    void Forget(const void * state);
    // The engine spent so many seconds of a frame on what the state's calls made: they count
    // for its frame bound as its own time does. A state that is gone is charged nothing.
    void ChargeEngineWork(const void * state, double seconds);
    // The budget whose script code runs on the calling thread now, and the state that runs it
    // (the innermost call); null while none runs, and while a host function lets the game take
    // turns: what the game makes then is its own.
    static ScriptBudget * RunningOnThread(const void *& state);

    void Count(long long instructions) { m_Instructions += instructions; }
    // Counts instructions' worth of work and answers whether LimitPassed is worth asking: when
    // the count or a limit that the clock reported already tells. Reads no clock.
    bool IsCheckDue(long long work)
    {
        m_Instructions += work;
        return m_Instructions > m_InstructionLimit || m_MemoryRefused || m_Stopping;
    }
    // A host function is about to let the game take turns (a wait): the frames it shows are
    // the game's, so the scripts' time stops here; answers whether it ran until now.
    bool BeginWait();
    // A host function called by a script has returned: the scripts' time runs again if it
    // waited; answers whether it did.
    bool EndHostCall();
    // Whether the memory may grow by so many bytes; once it may not, the limit counts as
    // passed until the call that asked ends. Inline: Lua asks at every block it makes.
    bool MayGrow(long long growth)
    {
        if (m_MemoryUse + growth <= m_MemoryLimit) {
            return !m_MemoryRefused;
        }
        return RefuseGrowth();
    }
    void AddMemory(long long growth) { m_MemoryUse += growth; }
    // The call that was refused memory has ended.
    void ClearMemoryRefusal() { m_MemoryRefused = false; }
    bool IsMemoryRefused() const { return m_MemoryRefused; }
    // A call of the state has ended, or was refused, because the state passed the frame
    // bound: its calls after it run, and its window starts anew.
    void ClearFramesPassed(const void * state);
    bool IsFramesPassed(const void * state) const;
    // The game is ending: script code stops at its next instruction until the next outermost
    // call.
    void Stop();

    // What the error of a passed limit of the running state says, without a position; empty
    // within the limits. Reads the clocks.
    std::string LimitPassed();
    // The same for the limits of what the state spends, leaving out that the game is ending.
    std::string SpentMessage(const void * state) const;
    // The same for a call from the engine into the state that begins now: empty, too, when the
    // call starts a turn of its own; at the outermost level only the count, the memory and the
    // frame bound tell.
    std::string SpentBeforeCall(const void * state) const;
    // Whether the state's scripts are stopped: a limit of what it spends passed, or the game is
    // ending. Reads no clock.
    bool IsStopped(const void * state) const;
    // What the error of that stop says, without a position; empty while there is none.
    std::string StopMessage(const void * state) const;
    std::string MemoryMessage() const;

private:
    // Marks the memory refused and interrupts the running script; false.
    bool RefuseGrowth();
    // The monotonic clock at the resolution of the system's tick (a few milliseconds): the
    // slow-frame window is seconds long.
    struct Clock {
        using duration = std::chrono::nanoseconds;
        using rep = duration::rep;
        using period = duration::period;
        using time_point = std::chrono::time_point<Clock>;
        static constexpr bool is_steady = true;
        static time_point now();
    };
    // What one state's script code has spent: processor seconds in this turn and in this
    // frame, its frames that passed the frame limit within the window (when each ended, and its
    // seconds), and which limit of time it passed.
    struct StateTime {
        double turnSpent = 0.0;
        double frameSpent = 0.0;
        std::deque<std::pair<Clock::time_point, double>> slowFrames;
        double slowSpent = 0.0;
        bool timePassed = false;
        bool framesPassed = false;
    };
    StateTime & TimeOf(const void * state) { return m_States[state]; }
    const StateTime * FindTime(const void * state) const;
    const void * Running() const { return m_Callers.empty() ? nullptr : m_Callers.back().state; }
    // Charges the processor time since the last charge to the state whose code runs.
    void Charge(double now);
    // The frame that ends took the state so many seconds: notes whether it passed the bound.
    void EndFrame(StateTime & time, Clock::time_point now);
    // Whether the state's time, with what runs now charged, passed a limit; notes which.
    bool IsTimePassed(StateTime & time) const;
    // Seconds of processor time that the running state has left before a limit passes.
    double TimeLeft(const StateTime & time) const;
    // Tells the clock when to interrupt the script that runs now.
    void ScheduleClock(double now);

    struct Caller {
        const void * state;
        // Whether the script time ran when the call entered.
        bool running;
        // The budget that ran on the thread when the call entered.
        ScriptBudget * outer;
    };

    e_Turns m_Turns;
    long long m_InstructionLimit = c_DefaultInstructionLimit;
    long long m_Instructions = 0;
    double m_TimeLimit = c_DefaultTimeLimit;
    double m_FrameLimit = c_DefaultFrameLimit;
    double m_SlowAllowance = c_DefaultSlowAllowance;
    std::vector<Caller> m_Callers;
    std::unordered_map<const void *, StateTime> m_States;
    // Since when script code runs (the thread's processor time), charged to the innermost call.
    double m_ScriptStart = 0.0;
    bool m_ScriptRunning = false;
    // The clock's deadline when the outermost call began, set again when it ends: a budget's
    // call may run inside another's.
    double m_OuterDeadline = 0.0;
    bool m_Stopping = false;
    long long m_MemoryLimit = c_DefaultMemoryLimit;
    long long m_MemoryUse = 0;
    bool m_MemoryRefused = false;
};

} // namespace zyn
