#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace zyn::impl {

// Programs of the desktop started without a shell: every argument reaches the program as it
// stands, so no text the engine passes on can become a command.
class ChildProcess {
public:
    ChildProcess() = delete;

    // Starts the program, found on PATH, with the arguments after its name. Returns the
    // child's id, or -1 when it could not be started.
    static pid_t Start(const std::string & program, const std::vector<std::string> & arguments);
    // Waits for the child to end and returns its exit code, or -1 when it did not exit by
    // itself (killed by a signal, or not a child of ours).
    static int Wait(pid_t child);
    // Collects the child's exit status when it has ended; true when it is gone.
    static bool Reap(pid_t child);
    // Whether an executable file of that name is in one of PATH's folders.
    static bool IsOnPath(const std::string & program);
};

} // namespace zyn::impl
