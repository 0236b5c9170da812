#include "support/ChildRun.h"

#include "support/HangGuard.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zyn::test {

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
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(nogroup, nogroup, nogroup) != 0 ||
                                ::setresuid(nobody, nobody, nobody) != 0)) {
        return "the user nobody cannot be had";
    }
    return std::string();
}

} // namespace zyn::test
