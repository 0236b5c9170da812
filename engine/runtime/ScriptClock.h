#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct lua_State;

namespace zyn {

// The clock that ends a script's time. A watchdog thread waits for the processor time of the
// thread that runs the scripts to reach the deadline, and while script code runs it also
// wakes every c_QuitPollInterval, so that a closed window or SIGTERM, which only the
// script's own thread can see, is looked for. At either it interrupts the script as Lua's own
// interpreter does from its signal handler: it sets the hook of the Lua thread that runs to
// fire at its next call, return or instruction. The machines tell the clock which thread runs
// at every call and resume, so whatever coroutine, depth or library call the script is in,
// the interrupt reaches it once the running instruction ends; nothing that a script does
// banks time against it, and the checks cost nothing while no interrupt is asked for.
//
// The hook fires in the script's thread, which takes the interrupt (TakeInterrupt) and
// decides there whether a limit has passed. Until it is taken, the watchdog sets the hook
// again every millisecond: the count that the interpreter decrements meanwhile may overwrite
// it. Scripts run on one thread at a time.
class ScriptClock {
public:
    // While script code runs, the script's thread looks for the program's end this often.
    static constexpr std::chrono::milliseconds c_QuitPollInterval{100};

    static ScriptClock & Instance();
    ScriptClock(const ScriptClock &) = delete;
    ScriptClock & operator=(const ScriptClock &) = delete;

    // The Lua thread that runs script code from now on, or null while none does (before a
    // call, while a host function lets the game take turns); answers the one before, for the
    // caller to set again when its call returns. A pending interrupt moves to the new thread.
    // Inline: a script may resume and yield a million times a second.
    lua_State * SetRunning(lua_State * thread)
    {
        // A resume or a yield changes threads without the mutex. The watchdog raises the flag
        // before it reads the running thread, and this thread reads the flag after it has set
        // the running thread: either the watchdog hooks the new thread, or this thread sees
        // the flag and waits on the mutex until the watchdog has let go of the thread that ran
        // before, which only then may end and be collected. The store and the load need a
        // full barrier between them; where the system offers it, the watchdog makes this
        // thread pass one before it reads (HookRunning), so that the hand-over is a plain
        // store and the rare interrupt pays instead. This thread alone writes the running
        // thread.
        lua_State * const before = m_Running.load(std::memory_order_relaxed);
        if (m_HeavyBarrier) {
            m_Running.store(thread, std::memory_order_release);
            std::atomic_signal_fence(std::memory_order_seq_cst);
        } else {
            m_Running.exchange(thread);
        }
        if (thread && before && !m_Interrupted.load()) {
            return before;
        }
        return FinishSwitch(thread, before);
    }
    // The processor time of the calling thread (ThreadSeconds) at which the running script is
    // interrupted; now is that time as the caller read it last. An infinite deadline never
    // interrupts.
    void SetDeadline(double deadline, double now);
    double GetDeadline();
    // Asks the running script, from any thread, to look at its limits at its next instruction.
    void Interrupt();
    // From a signal handler (async-signal-safe): the program is asked to end. Where the signal
    // came to the thread that runs the scripts, which is where the system sends it (the main
    // thread), the running script is interrupted at once; elsewhere at the next quit poll.
    static void InterruptFromSignal();
    // Whether an interrupt waits to be taken: one relaxed load, for the checks of long library
    // calls.
    bool IsInterrupted() const { return m_Interrupted.load(std::memory_order_relaxed); }
    // In the script's thread: whether an interrupt was asked for; either way the thread gets
    // its usual count hook back when an interrupt had set it, unless a limit keeps it at every
    // instruction.
    bool TakeInterrupt(lua_State * thread, int interval);

    // The processor seconds of the calling thread.
    static double ThreadSeconds();

private:
    using SteadyClock = std::chrono::steady_clock;

    ScriptClock();
    void Watch();
    // The rest of SetRunning where an interrupt waits or script code starts or ends: answers
    // before.
    lua_State * FinishSwitch(lua_State * thread, lua_State * before);
    // Sets the interrupting hook on the running thread; the mutex is held.
    void HookRunning() const;
    double ScriptProcessorSeconds() const;

    // Whether the system offers the process-wide barrier: set before the watchdog starts.
    const bool m_HeavyBarrier;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::atomic<bool> m_Interrupted{false};
    // Written by the script's thread alone, without a barrier where the process-wide one works; the
    // watchdog reads it with the mutex held.
    std::atomic<lua_State *> m_Running{nullptr};
    double m_Deadline;
    // The processor clock of the thread that set the deadline, read by the watchdog, and that
    // thread, for a signal handler.
    std::intptr_t m_ScriptClock = 0;
    std::atomic<std::thread::id> m_ScriptThread{};
    bool m_HasScriptClock = false;
    // When the watchdog wakes next, so that a deadline set earlier wakes it sooner.
    SteadyClock::time_point m_WakeAt = SteadyClock::time_point::max();
    std::thread m_Watchdog;
};

} // namespace zyn
