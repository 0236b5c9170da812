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
// Ours, set again after SDL's handler, which installs itself anew when it runs.
struct sigaction s_Own;

bool IsFunction(const struct sigaction & action)
{
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void OnQuitSignal(int signalNumber)
{
    const int savedErrno = errno;
    // SDL's handler for SIGTERM, which queues the request to end for the event loop.
    const struct sigaction & sdl = s_Previous[0];
    if (!IsFunction(sdl)) {
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        errno = savedErrno;
        return;
    }
    sdl.sa_handler(SIGTERM);
    sigaction(SIGTERM, &s_Own, nullptr);
    ScriptClock::InterruptFromSignal();
    errno = savedErrno;
}

} // namespace

void QuitSignals::Install()
{
    // The script clock is made first: a handler cannot make it.
    ScriptClock::Instance();
    s_Own = {};
    s_Own.sa_handler = &OnQuitSignal;
    sigemptyset(&s_Own.sa_mask);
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
        s_Installed[i] = sigaction(c_Signals[i], &s_Own, nullptr) == 0;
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

} // namespace zyn::impl
