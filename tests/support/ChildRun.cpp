/*
 * Runs test work in a forked child, so that changes to its user, groups and mounts stay out of the
 * test program. Helpers passed as setUp return an empty string on success or a reason, which
 * becomes a "skipped: " answer. The child's answer travels back to the parent through a pipe.
 */
#include "support/ChildRun.h"

#include "support/HangGuard.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace zyn::test {
namespace {

bool WriteProcFile(const std::string & path, const std::string & text)
{
    std::ofstream file(path);
    file << text;
    file.flush();
    // Returns false when opening or writing the file failed; the flush makes a failed write
    // visible before the check.
    return static_cast<bool>(file);
}

} // namespace

std::string RunInAChild(const std::function<std::string()> & setUp, const std::function<std::string()> & work)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        return "skipped: no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(static_cast<unsigned>(HangGuardSeconds(60)));
        const std::string failure = setUp();
        const std::string answer = failure.empty() ? work() : "skipped: " + failure;
        ::_exit(::write(channel[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    // Reads until end of file, which comes once the child has written its answer and exited.
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof(buffer))) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
    return answer;
}

std::string BecomeNobody()
{
    const gid_t nogroup = 65534;
    const uid_t nobody = 65534;
    // Only root changes identity. Groups are dropped and the group is set before the user, because
    // once the user is nobody these calls are no longer permitted.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(nogroup, nogroup, nogroup) != 0 ||
                                ::setresuid(nobody, nobody, nobody) != 0)) {
        return "the user nobody cannot be had";
    }
    return std::string();
}

std::string OwnMounts()
{
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    // An unprivileged process gets a mount namespace only inside a new user namespace. setgroups
    // must be denied before gid_map can be written, and each map makes the caller root inside.
    if (user != 0 && (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteProcFile("/proc/self/setgroups", "deny") ||
                         !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
                         !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1"))) {
        return "no user namespace of its own";
    }
    if (user == 0 && ::unshare(CLONE_NEWNS) != 0) {
        return "no mount namespace of its own";
    }
    // Private propagation keeps later bind mounts from reaching the parent's namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? std::string() : "mounts not private";
}

std::string Bind(const std::string & from, const std::string & to)
{
    return ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0 ? std::string() : "no bind mount at " + to;
}

} // namespace zyn::test
