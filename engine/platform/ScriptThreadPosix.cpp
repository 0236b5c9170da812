/*
 * Wraps Linux thread services for the script clock and stack bound: per-thread processor clocks
 * and a coarse monotonic clock read as seconds, the private expedited membarrier, and the calling
 * thread's stack address. Clock reads give 0.0 when clock_gettime fails, so a failure shows up as
 * a zero time, not an error.
 */
#include "engine/platform/ScriptThreadPosix.h"

#include <linux/membarrier.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace zyn::impl {
namespace {

double Seconds(const timespec & time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

double ClockSeconds(clockid_t clock)
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0) {
        return 0.0;
    }
    return Seconds(now);
}

} // namespace

double ScriptThreadPosix::ThreadSeconds()
{
    return ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
}

double ScriptThreadPosix::CoarseMonotonicSeconds()
{
    return ClockSeconds(CLOCK_MONOTONIC_COARSE);
}

// The clockid_t travels as an intptr_t so callers need no POSIX types; ReadThreadClock casts it
// back. Gives false, leaving clock untouched, when no id is available.
bool ScriptThreadPosix::CallingThreadClock(std::intptr_t & clock)
{
    clockid_t id{};
    if (pthread_getcpuclockid(pthread_self(), &id) != 0) {
        return false;
    }
    clock = static_cast<std::intptr_t>(id);
    return true;
}

double ScriptThreadPosix::ReadThreadClock(std::intptr_t clock)
{
    return ClockSeconds(static_cast<clockid_t>(clock));
}

bool ScriptThreadPosix::RegisterProcessBarrier()
{
    // The expedited barrier works only for a process that has registered, so this must run before
    // ProcessBarrier, whose result is not checked.
    return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0) == 0;
}

void ScriptThreadPosix::ProcessBarrier()
{
    syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0);
}

std::uintptr_t ScriptThreadPosix::StackEnd()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return 0;
    }
    void * address = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &address, &size) == 0;
    pthread_attr_destroy(&attributes);
    // pthread_attr_getstack reports the lowest address of the stack region; 0 when the attributes
    // cannot be read.
    return known ? reinterpret_cast<std::uintptr_t>(address) : 0;
}

} // namespace zyn::impl
