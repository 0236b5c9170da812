#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ScriptClockReadings.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zyn {

// What the scripts of the Lua states that share it may spend between two turns of the game:
// instructions, time (seconds of the thread's processor time while script code runs) and
// memory, all the states together, and how deep calls from the engine into scripts nest. A
// game gives all the states of a level one budget, so that no state, hook or snippet starts a
// budget of its own and many small spenders cannot add up to a frozen game; the game turns it
// after every frame it shows. A budget that the game does not turn starts a turn at each
// outermost call instead, for a state that runs on its own.
//
// The limits hold for the states' sum, and each state's share is kept beside it, so that the
// one that passes a limit, or those that spent most, pay: once the sum passes the turn's
// instruction or time limit, the states with the largest shares of what passed are stopped
// until the others' sum is back within half the limit. A stopped state's share of the turn
// leaves the sum; its call that runs then, or its next one, ends with the limit's error, after
// which it runs again with a share that starts anew. What a state that ended spent stays in
// the sums. The state that runs when the sum passes goes on when others are stopped in its
// place (it is stopped itself once its share is the largest), and the turn is spent: calls
// that would begin after it wait for the next turn (SpentBeforeCall), so that the frame ends.
// The ScriptClock interrupts the state that runs at the moment the sum could pass a limit of
// time, at once when it is stopped, when the game ends or the memory is refused.
//
// The frame bound is the budget's, not each state's: the frames may pass the frame limit now and
// then, for a level that sets itself up, but the frames that passed it may not take more than the
// slow-frame allowance within the slow-frame window, every one counted (a frame longer than the
// allowance passes it alone), whoever spent them: states that were stopped or have ended included,
// so that spenders made one after another cannot each start a window of their own. Once the window
// holds the allowance, the frames are held to half the frame limit until it clears (a frame at the
// limit, with the game's own work on top, would still run below ten frames a second). A frame that
// passes the bound stops the spenders that took most of it, until the time in it that no stop
// answered is within half the frame limit: a calm state beside a burner runs on. States of one
// name are one spender: a state made again within the window after the frame bound stopped its
// spender starts stopped, so that taking a stopped snippet out and adding it again does not give
// it the frames anew. Work that the engine does in later frames for what a state's calls made
// (effects, waits) is charged to that state's frame as its own time (ChargeEngineWork, through a
// ScriptWorkCharge), so that the frame bound stops the state whose calls cost the frames. The
// engine's work on a state itself outside its calls (making it and opening its libraries,
// collecting what a call that was refused memory left, closing it) is that state's own time
// too (ChargeStateWork): many states made and closed one after another cannot hold the frames
// for nothing.
//
// The memory limit is the states' sum too, so the garbage of every state counts against it: a
// state that idles (waits in a function of the game, or has ended its first run) runs no
// collector of its own. Before growth past the limit is refused, the states collect all their
// garbage (CollectOthers), not only the one that grows, and the growing state's own garbage,
// which its allocator cannot collect, is weighed at its next instruction (GrantBlock).
class ScriptBudget : public RefCounter {
public:
    enum class e_Turns { EachCall, ByGame };

    // A state whose garbage the budget's collections reach. It is collected only where its
    // Lua may collect: outside its allocator, at a point where another state's code runs.
    class Collectable {
    public:
        virtual void CollectGarbage() = 0;

    protected:
        ~Collectable() = default;
    };

    static constexpr long long c_DefaultInstructionLimit = 10000000;
    static constexpr long long c_DefaultMemoryLimit = 64LL << 20;
    static constexpr double c_DefaultTimeLimit = 5.0;
    // Calls from the engine into scripts nested in one another: a level script that waits,
    // a hook that runs meanwhile, a snippet function that the hook calls, and so on. The C
    // stack that they take is the stack bound's to hold (LuaStackBound), whatever each level
    // keeps on it; this limit is the nesting that a game plausibly uses, so that snippets
    // calling one another in a ring, or hooks that wait inside one another's waits, end with
    // an error that names the nesting rather than running on until the stack is spent.
    static constexpr int c_DepthLimit = 20;
    // Scripts that take more than this of each frame hold the game below ten frames a second.
    static constexpr double c_DefaultFrameLimit = 0.1;
    // Seconds of such frames that the states together may cause within the window: a moment,
    // not a game that stays unplayable.
    static constexpr double c_DefaultSlowAllowance = 2.0;
    static constexpr double c_SlowWindow = 10.0;

    explicit ScriptBudget(e_Turns turns = e_Turns::EachCall);
    ~ScriptBudget() override;

    // The clocks that the budget reads from now on; they must outlive it. The system's by
    // default.
    void SetClockReadings(const ScriptClockReadings & readings) { m_pReadings = &readings; }
    // The processor seconds of the calling thread, on the budget's clock.
    double ThreadSeconds() const { return m_pReadings->ThreadSeconds(); }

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
    // The bytes that Lua counts for the states (its own count, garbage that its collector has
    // not reached included), and those that the game's functions copy of their arguments.
    long long GetMemoryUse() const { return m_MemoryUse; }
    // The bytes that the states' block pools hold of the C library: Lua's blocks rounded up to
    // their sizes of block, on pages that count while any of their blocks lives.
    long long GetHeldMemory() const { return m_HeldMemory; }
    // What the memory limit bounds, once the use grows by growth and the pools hold holding
    // more: the use as Lua counts it, so that a script runs within the limit as in Lua's own
    // interpreter, or two thirds of what the pools hold, so that the process holds at most half
    // as much again for their blocks.
    long long MemoryPressure(long long growth, long long holding) const
    {
        return std::max(m_MemoryUse + growth, (m_HeldMemory + holding) / 3 * 2);
    }

    // The game has taken a turn: the count, the time and a refused allocation start anew.
    void NewTurn();

    // A call from the engine into the script of the state (any address that names it) begins;
    // false, with nothing changed, when calls already nest as deep as the limit. Every true is
    // followed by one Leave.
    bool Enter(const void * state);
    void Leave();
    int GetDepth() const { return static_cast<int>(m_Callers.size()); }
    // The state spends under the name: states of one name are one spender for the frame bound.
    // One that joins within the window after the frame bound stopped its spender starts
    // stopped. A state that never joins is a spender of its own.
    void Join(const void * state, const std::string & name);
    // The state is gone; what it spent stays in the sums and the window.
    void Forget(const void * state);
    // The state's garbage counts against the budget's memory from now on, until it leaves.
    void AddCollectable(Collectable & state);
    void RemoveCollectable(const Collectable & state);
    // How many states the collections reach: one for each state of the budget that lives.
    std::size_t GetCollectableCount() const { return m_Collectables.size(); }
    // A state that grows near the limit collects its own garbage where its script runs: the
    // other states, which run no code meanwhile, collect theirs with it. A collection that a
    // finalizer of one of them asks for while they collect is not run again inside it.
    void CollectOthers(const Collectable & growing);
    // The engine spent so many seconds of a frame on what the state's calls made: they count
    // for its frame bound as its own time does. A state that is gone is charged nothing.
    void ChargeEngineWork(const void * state, double seconds);
    // The engine has worked on the state itself, outside its calls, since the given reading of
    // the budget's processor clock (ThreadSeconds): the time is the state's own, for the limits
    // of the turn and the frame bound, and a limit that it passes stops the states that spent
    // most, as when script code passes it. Inside a call whose script time runs, the work is
    // taken out of the running state's time. A budget that the game does not turn has no
    // turn outside its calls, and is charged nothing.
    void ChargeStateWork(const void * state, double since);
    // The budget whose script code runs on the calling thread now, and the state that runs it
    // (the innermost call); null while none runs, and while a host function lets the game take
    // turns: what the game makes then is its own.
    static ScriptBudget * RunningOnThread(const void *& state);

    // Counts instructions' worth of work of the running state and answers whether
    // LimitPassed is worth asking: when the count or a limit that the clock reported already
    // tells. Reads no clock.
    bool IsCheckDue(long long work)
    {
        if (m_pRunning) {
            m_pRunning->turnInstructions += work;
            if (m_pRunning->stopped != e_Limit::None) {
                return true;
            }
        }
        m_Instructions += work;
        return m_Instructions > m_InstructionLimit || m_MemoryRefused || m_Stopping;
    }
    // A host function is about to let the game take turns (a wait): the frames it shows are
    // the game's, so the scripts' time stops here; answers whether it ran until now.
    bool BeginWait();
    // A host function called by a script has returned: the scripts' time runs again if it
    // waited; answers whether it did.
    bool EndHostCall();
    // Whether the use may grow by so many bytes and the pools hold holding more; once they may
    // not, the limit counts as passed until the call that asked ends. Inline: Lua asks at
    // every block it makes.
    bool MayGrow(long long growth, long long holding = 0)
    {
        if (MemoryPressure(growth, holding) <= m_MemoryLimit) {
            return !m_MemoryRefused;
        }
        return RefuseGrowth();
    }
    void AddMemory(long long growth) { m_MemoryUse += growth; }
    void AddHeldMemory(long long bytes) { m_HeldMemory += bytes; }
    // The call that was refused memory has ended.
    void ClearMemoryRefusal() { SetMemoryRefused(false); }
    bool IsMemoryRefused() const { return m_MemoryRefused; }
    // What the states may hold until the growing state's next collection, which its growth past
    // the limit asked for: a quarter more than the limit, or what a block granted past that
    // takes (GrantBlock).
    long long GetMemoryGrant() const { return std::max(m_MemoryLimit + m_MemoryLimit / 4, m_BlockGrant); }
    // A block of growth (or holding) bytes would pass the quarter, once the other states have
    // collected: Lua cannot collect the growing state inside its allocator, so the block is
    // granted until that state's collection, where the memory is refused if what is live still
    // passes the limit. The blocks are granted only when they could fit (together they grow the
    // states by no more than the limit) and the states held no more than the quarter before the
    // first of them: so they hold at most a quarter more than the limit and one limit's worth of
    // blocks, counted in Lua's count and in the pools, for as long as it takes the growing state
    // to reach its next collection, and further growth past that is refused meanwhile. Answers
    // whether it was granted.
    bool GrantBlock(long long growth, long long holding);
    // The growing state has collected with the others: the grant past the quarter ends.
    void EndBlockGrant() { m_BlockGrant = 0; }
    // Whether the use may grow by growth with nothing to ask: below seven eighths of the limit,
    // where Lua makes most of its blocks, and with no refusal standing. One comparison, as the
    // allocator asks it for every block that grows.
    bool IsMemoryQuiet(long long growth) const { return m_MemoryUse + growth <= m_QuietMemory; }
    // The same for the pools that would hold holding more, asked when one takes more of the C
    // library.
    bool IsHoldingQuiet(long long holding) const { return MemoryPressure(0, holding) <= m_QuietMemory; }
    // Whether the state was stopped for its share of what passed a limit: what it made should
    // end rather than cost more frames, and its next call ends with the limit's error.
    bool IsStoppedForItsShare(const void * state) const;
    // A call of the stopped state has ended, or was refused, with the limit's error: its calls
    // after it run, and its share starts anew.
    void ClearStopped(const void * state);
    // Whether a call of the state runs now (it may wait inside a host function).
    bool IsInCall(const void * state) const;
    // Whether the turn passed a limit: calls that would begin wait for the next turn.
    bool IsSpent() const { return m_Spent; }
    // The game is ending: script code stops at its next instruction, and outermost calls
    // stop from their start while the end is still asked for.
    void Stop();
    // Whether the scripts were stopped because the game is ending.
    bool IsEnding() const { return m_Stopping; }

    // What the error of a passed limit of the running state says, without a position; empty
    // within the limits. Reads the clocks.
    std::string LimitPassed();
    // The error of the limit for which the state was stopped, or of the refused memory,
    // without a position; empty when neither.
    std::string SpentMessage(const void * state) const;
    // The same for a call from the engine into the state that begins now, or, when the state
    // was not stopped but the turn is spent, why the call waits for the next turn: empty when
    // the call may run, and when it starts a turn of its own.
    std::string SpentBeforeCall(const void * state) const;
    // Whether the state's scripts are stopped: stopped for its share, refused memory, or the
    // game is ending. Reads no clock, and looks the state up only while some state is stopped:
    // every resume and host function's return asks.
    bool IsStopped(const void * state) const
    {
        return m_Stopping || m_MemoryRefused || (m_StoppedStates > 0 && IsStoppedForItsShare(state));
    }
    // What the error of that stop says, without a position; empty while there is none.
    std::string StopMessage(const void * state) const;
    std::string MemoryMessage() const;

private:
    // Marks the memory refused and interrupts the running script; false.
    bool RefuseGrowth();
    void SetMemoryRefused(bool refused)
    {
        m_MemoryRefused = refused;
        m_QuietMemory = refused ? std::numeric_limits<long long>::min() : m_MemoryLimit - m_MemoryLimit / 8;
    }
    // The limits that stop a state.
    enum class e_Limit { None, Instructions, Time, Frames };
    // What the states of one name spent in this frame, those stopped or ended included, and
    // when the frame bound last stopped one of them (monotonic seconds).
    struct Spender {
        double frameSpent = 0.0;
        double frameStopAt = -1e300;
        int states = 0;
    };
    // A name, or for a state that has none, the state.
    using SpenderKey = std::pair<std::string, const void *>;
    // What one state's script code has spent in this turn: instructions and processor seconds,
    // its spender, and the limit for which it was stopped.
    struct StateTime {
        long long turnInstructions = 0;
        double turnSpent = 0.0;
        Spender * spender = nullptr;
        // Whether the spender is a name's rather than the state's own.
        bool named = false;
        e_Limit stopped = e_Limit::None;
    };
    StateTime & TimeOf(const void * state);
    const StateTime * FindTime(const void * state) const;
    const void * Running() const { return m_Callers.empty() ? nullptr : m_Callers.back().state; }
    // The state leaves its spender, which goes when it has no states and nothing to remember.
    void LeaveSpender(StateTime & time, const void * state);
    // Charges the processor time since the last charge to the state whose code runs.
    void Charge(double now);
    // Seconds of the state's own time: they count for the turn, unless the state is stopped,
    // and for the frame.
    void AddTime(StateTime & time, double seconds);
    // Seconds that count for the state's frame alone.
    void AddFrameTime(StateTime & time, double seconds);
    // Stops the states that must pay for the limit that the sums have passed, if any; answers
    // whether one had.
    bool StopPastLimits();
    // The frame that ends: when it passed the bound its spenders are stopped, and when it
    // passed the frame limit it goes into the window.
    void EndFrame(double now);
    // Seconds of script time that the frame may take before it passes the frame bound.
    double FrameRoom() const;
    // The limit that the states' sum has passed, if any.
    e_Limit SumPassed() const;
    // Whether the frame has passed its bound, and the time in it that no stop answered is
    // more than half the frame limit.
    bool FramePassed() const;
    // Stops the state with the largest share of what passed the turn's limit, and the next
    // largest until the others' sum is within half of it, but for the last one that shares;
    // the turn is spent.
    void StopLargestShares(e_Limit limit);
    // Stops the spender that took most of this frame, and the next until the time in it that
    // no stop answered is within half the frame limit; the turn is spent.
    void StopFrameSpenders();
    // Stops every live state of the spender for the frame bound: what it spent in this frame is
    // answered.
    void StopSpender(Spender & spender);
    // The state's share of what the limit bounds, and the states' sum of it.
    static double ShareOf(const StateTime & time, e_Limit limit);
    double SumOf(e_Limit limit) const;
    // The state is stopped for the limit: its share of the turn leaves the sums.
    void StopState(StateTime & time, e_Limit limit);
    // Seconds of processor time before the states' sum could pass a limit of time; none for a
    // stopped state.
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
    const ScriptClockReadings * m_pReadings = &ScriptClockReadings::System();
    long long m_InstructionLimit = c_DefaultInstructionLimit;
    long long m_Instructions = 0;
    double m_TimeLimit = c_DefaultTimeLimit;
    double m_FrameLimit = c_DefaultFrameLimit;
    double m_SlowAllowance = c_DefaultSlowAllowance;
    std::vector<Caller> m_Callers;
    std::unordered_map<const void *, StateTime> m_States;
    std::map<SpenderKey, Spender> m_Spenders;
    // The share of the innermost call's state (the map's nodes stay where they are), null
    // outside calls.
    StateTime * m_pRunning = nullptr;
    // The turn's time of the states that were not stopped (the instructions are
    // m_Instructions), the frame's time of every state, the part of it that no stop in this
    // frame has answered (what the spenders that were stopped had spent by then is out), and
    // the window: the frames that passed the frame limit (when each ended, and its seconds)
    // and their sum.
    double m_TurnSpent = 0.0;
    double m_FrameSpent = 0.0;
    double m_UnansweredSpent = 0.0;
    std::deque<std::pair<double, double>> m_SlowFrames;
    double m_SlowSpent = 0.0;
    bool m_Spent = false;
    // Since when script code runs (the thread's processor time), charged to the innermost call.
    double m_ScriptStart = 0.0;
    bool m_ScriptRunning = false;
    // The clock's deadline when the outermost call began, set again when it ends: a budget's
    // call may run inside another's.
    double m_OuterDeadline = 0.0;
    bool m_Stopping = false;
    long long m_MemoryLimit = c_DefaultMemoryLimit;
    long long m_MemoryUse = 0;
    long long m_HeldMemory = 0;
    bool m_MemoryRefused = false;
    // The pressure that the blocks granted past the quarter reached, until the collection; 0
    // when none was; and the pressure before the first of them.
    long long m_BlockGrant = 0;
    long long m_BlockGrantBase = 0;
    // What the use may reach with nothing to ask (IsMemoryQuiet), kept with the limit and the
    // refusal.
    long long m_QuietMemory = c_DefaultMemoryLimit - c_DefaultMemoryLimit / 8;
    // The states in m_States that are stopped for their share.
    int m_StoppedStates = 0;
    std::vector<Collectable *> m_Collectables;
    // Whether CollectOthers is under way.
    bool m_Collecting = false;
};

} // namespace zyn
