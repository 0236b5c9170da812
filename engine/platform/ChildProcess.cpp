/*
 * Wraps POSIX process calls. Start spawns a program by name with an argument vector, Wait blocks
 * for its exit code, Reap polls without blocking, and IsOnPath looks for an executable in PATH's
 * folders.
 */
#include "engine/platform/ChildProcess.h"

#include "engine/runtime/StringUtils.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Children receive the engine's own environment.
extern char ** environ;

namespace zyn::impl {

pid_t ChildProcess::Start(const std::string & program, const std::vector<std::string> & arguments)
{
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string & word : words) {
        // argv points into words, which must outlive the spawn call.
        argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    // glibc reports a program that cannot be executed as the result of the call itself.
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return child;
}

int ChildProcess::Wait(pid_t child)
{
    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0 || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

bool ChildProcess::Reap(pid_t child)
{
    int status = 0;
    const pid_t waited = waitpid(child, &status, WNOHANG);
    // WNOHANG answers 0 while the child still runs. Any error other than EINTR, such as there
    // being no such child, counts as gone.
    return waited == child || (waited < 0 && errno != EINTR);
}

bool ChildProcess::IsOnPath(const std::string & program)
{
    const char * path = std::getenv("PATH");
    if (!path) {
        return false;
    }
    std::vector<std::string> folders;
    SplitString(path, folders, ':');
    for (const std::string & folder : folders) {
        // An empty entry in PATH is taken as the current folder, so "/usr/bin::/bin" also tries
        // "./program".
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace zyn::impl
