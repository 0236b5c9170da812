#include "engine/runtime/ScriptClock.h"

#include "engine/runtime/PlatformServices.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <limits>

namespace zyn {
namespace {

// How often the watchdog sets the hook again until the script's thread takes the interrupt.
constexpr std::chrono::milliseconds c_RepeatInterval{1};
// Every event of the hook: the next call, return or instruction of the thread.
constexpr int c_EveryEvent = LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT;

// The clock once made, for signal handlers, which cannot wait for its making.
std::atomic<ScriptClock *> s_pMade{nullptr};

// Whether the system will make every running thread of the process pass a full memory
// barrier at the watchdog's asking, so that the script's thread may hand over the running Lua
// thread with a plain store.
bool RegisterHeavyBarrier()
{
    return PlatformServices::Get().registerProcessBarrier();
}

} // namespace

ScriptClock & ScriptClock::Instance()
{
    // Never destroyed: machines that outlive static destruction still reach it, and the
    // watchdog ends with the process. Published once for signal handlers: every call
    // storing it again would cost a locked instruction.
    static ScriptClock * const clock = [] {
        auto * const made = new ScriptClock();
        s_pMade.store(made);
        return made;
    }();
    return *clock;
}

void ScriptClock::InterruptFromSignal()
{
    ScriptClock * clock = s_pMade.load();
    if (!clock) {
        return;
    }
    clock->m_Interrupted.store(true);
    // On the scripts' own thread the running Lua thread cannot end while the handler runs:
    // its hook is set as Lua's own interpreter sets it from its signal handler. The watchdog
    // sets it again within a millisecond if the interrupted code was setting it meanwhile.
    if (std::this_thread::get_id() == clock->m_ScriptThread.load()) {
        clock->HookRunning();
    }
}

ScriptClock::ScriptClock() : m_HeavyBarrier(RegisterHeavyBarrier()), m_Deadline(std::numeric_limits<double>::infinity())
{
    m_Watchdog = std::thread(&ScriptClock::Watch, this);
    m_Watchdog.detach();
}

double ScriptClock::ThreadSeconds()
{
    return PlatformServices::Get().threadSeconds();
}

double ScriptClock::ScriptProcessorSeconds() const
{
    return m_HasScriptClock ? PlatformServices::Get().readThreadClock(m_ScriptClock) : 0.0;
}

lua_State * ScriptClock::FinishSwitch(lua_State * thread, lua_State * before)
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    if (thread && m_Interrupted.load()) {
        HookRunning();
    }
    // The watchdog sleeps while no script runs: the quit poll starts with the script.
    if (thread && !before) {
        m_Wake.notify_one();
    }
    return before;
}

void ScriptClock::SetDeadline(double deadline, double now)
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    // The deadline is in the calling thread's processor time, which the watchdog reads.
    m_HasScriptClock = PlatformServices::Get().callingThreadClock(m_ScriptClock);
    m_ScriptThread.store(std::this_thread::get_id());
    m_Deadline = deadline;
    if (deadline - now < std::chrono::duration<double>(m_WakeAt - SteadyClock::now()).count()) {
        m_Wake.notify_one();
    }
}

double ScriptClock::GetDeadline()
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Deadline;
}

void ScriptClock::Interrupt()
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    m_Interrupted.store(true);
    HookRunning();
    m_Wake.notify_one();
}

bool ScriptClock::TakeInterrupt(lua_State * thread, int interval)
{
    // A limit that passed keeps the hook at every instruction (count 1, no calls): that is left
    // alone. Any other mask than the count alone was set by an interrupt, maybe one taken on
    // another thread before this one ran.
    const bool hooked = lua_gethookmask(thread) != LUA_MASKCOUNT;
    if (!m_Interrupted.load(std::memory_order_relaxed) && !hooked) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(m_Mutex);
    const bool interrupted = m_Interrupted.exchange(false);
    lua_sethook(thread, lua_gethook(thread), LUA_MASKCOUNT, interval);
    return interrupted;
}

void ScriptClock::HookRunning() const
{
    // The flag was raised: the script's thread either sees it or has its running thread
    // seen here (SetRunning).
    if (m_HeavyBarrier) {
        PlatformServices::Get().processBarrier();
    }
    // lua_sethook only stores the hook's fields, which the interpreter reads at every
    // instruction: it is made to be called while the thread runs.
    lua_State * const running = m_Running.load();
    if (running && lua_gethook(running)) {
        lua_sethook(running, lua_gethook(running), c_EveryEvent, 1);
    }
}

void ScriptClock::Watch()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    SteadyClock::time_point nextPoll = SteadyClock::time_point::max();
    for (;;) {
        if (!m_Running) {
            m_WakeAt = SteadyClock::time_point::max();
            nextPoll = SteadyClock::time_point::max();
            m_Wake.wait(lock);
            continue;
        }
        const SteadyClock::time_point now = SteadyClock::now();
        if (nextPoll == SteadyClock::time_point::max()) {
            nextPoll = now + c_QuitPollInterval;
        }
        const double left = m_Deadline - ScriptProcessorSeconds();
        if (left <= 0.0 || now >= nextPoll) {
            if (now >= nextPoll) {
                nextPoll = now + c_QuitPollInterval;
            }
            m_Interrupted.store(true);
        }
        if (m_Interrupted.load()) {
            HookRunning();
            m_WakeAt = now + c_RepeatInterval;
        } else {
            // The thread's processor time grows no faster than the clock on the wall: the
            // deadline cannot come before the wall clock has gone on by what is left.
            const auto untilDeadline = std::chrono::duration_cast<SteadyClock::duration>(
                std::chrono::duration<double>(std::min(left, 3600.0)));
            m_WakeAt = std::min(nextPoll, now + untilDeadline);
        }
        m_Wake.wait_until(lock, m_WakeAt);
    }
}

} // namespace zyn
