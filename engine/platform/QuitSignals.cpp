#include "engine/platform/QuitSignals.h"

#include "engine/runtime/ScriptClock.h"

#include <cerrno>
#include <csignal>

namespace zyn::impl {
namespace {

constexpr int c_Signals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int c_SignalCount = sizeof(c_Signals) / sizeof(c_Signals[0]);

// What each signal had before, and whether ours replaced it.
struct sigaction s_Previous[c_SignalCount];
bool s_Installed[c_SignalCount] = {};
// A request to end that a signal made and the event loop has not taken yet.
volatile std::sig_atomic_t s_Requested = 0;

void OnQuitSignal(int /*signalNumber*/)
{
    const int savedErrno = errno;
    s_Requested = 1;
    ScriptClock::InterruptFromSignal();
    errno = savedErrno;
}

} // namespace

void QuitSignals::Install()
{
    // The script clock is made first: a handler cannot make it.
    ScriptClock::Instance();
    struct sigaction own = {};
    own.sa_handler = &OnQuitSignal;
    sigemptyset(&own.sa_mask);
    for (int i = 0; i < c_SignalCount; ++i) {
        if (s_Installed[i]) {
            continue;
        }
        struct sigaction current;
        sigaction(c_Signals[i], nullptr, &current);
        if (current.sa_handler == SIG_IGN && (current.sa_flags & SA_SIGINFO) == 0) {
            continue;
        }
        s_Previous[i] = current;
        s_Installed[i] = sigaction(c_Signals[i], &own, nullptr) == 0;
    }
}

void QuitSignals::Uninstall()
{
    for (int i = 0; i < c_SignalCount; ++i) {
        if (s_Installed[i]) {
            sigaction(c_Signals[i], &s_Previous[i], nullptr);
            s_Installed[i] = false;
        }
    }
}

bool QuitSignals::TakeRequest()
{
    if (s_Requested == 0) {
        return false;
    }
    s_Requested = 0;
    return true;
}

} // namespace zyn::impl
