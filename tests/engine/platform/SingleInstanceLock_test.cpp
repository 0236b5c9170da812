#include "engine/platform/SingleInstanceLock.h"

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zyn {
namespace {

using impl::SingleInstanceLock;

// The lock lives on the data home, made with its parents on the first start: two starts on
// one data home find each other whatever runtime and temporary folders their environments
// name, a start on another data home does not, and the lock is free again once its holder
// has gone.
TEST(SingleInstanceLockTest, OneDataHomeHoldsOneInstanceWhateverTheEnvironment)
{
    const test::TempFolder folder;
    const std::string home = folder / "share/Company/Game";
    const struct {
        const char * runtime;
        const char * temporary;
    } environments[] = {{"first-runtime", "first-temporary"}, {"second-runtime", "second-temporary"}, {nullptr, nullptr}};
    std::unique_ptr<SingleInstanceLock> first;
    for (const auto & environment : environments) {
        SCOPED_TRACE(environment.runtime ? environment.runtime : "(unset)");
        const std::string runtime = environment.runtime ? folder / environment.runtime : std::string();
        const std::string temporary = environment.temporary ? folder / environment.temporary : std::string();
        ::mkdir(runtime.c_str(), 0700);
        ::mkdir(temporary.c_str(), 0700);
        const test::ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", environment.runtime ? runtime.c_str() : nullptr);
        const test::ScopedEnvironment temporaryVariable("TMPDIR", environment.temporary ? temporary.c_str() : nullptr);
        auto lock = std::make_unique<SingleInstanceLock>(home);
        EXPECT_EQ(lock->GetFailure(), "");
        if (!first) {
            EXPECT_TRUE(lock->IsAcquired());
            EXPECT_GE(lock->GetFolder(), 0);
            first = std::move(lock);
            continue;
        }
        EXPECT_FALSE(lock->IsAcquired());
        EXPECT_TRUE(lock->IsHeldElsewhere());
        SingleInstanceLock elsewhere(folder / "share/Company/Other Game");
        EXPECT_TRUE(elsewhere.IsAcquired());
    }
    first.reset();
    SingleInstanceLock again(home);
    EXPECT_TRUE(again.IsAcquired());
}

// Nothing done to the names inside the data home while a game holds it switches the lock
// off: the files that once held the lock or the window's record deleted, renamed, or
// replaced by a link, a FIFO, a folder or a file of the wrong rights, or the whole
// "ProgramData" gone or made unreadable. A path through a link to the same folder finds the
// same lock.
TEST(SingleInstanceLockTest, NothingDoneInsideTheDataHomeSwitchesTheLockOff)
{
    const test::TempFolder folder;
    const std::string home = folder / "Game";
    const SingleInstanceLock first(home);
    ASSERT_TRUE(first.IsAcquired());
    const std::string data = home + "/ProgramData";
    ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
    test::WriteFileBytes(folder / "elsewhere.txt", "kept");
    const std::function<void(const std::string &)> plants[] = {
        [](const std::string & name) { test::WriteFileBytes(name, "12345"); ::chmod(name.c_str(), 0600); },
        [](const std::string & name) { test::WriteFileBytes(name, "12345"); ::chmod(name.c_str(), 0); },
        [&](const std::string & name) { ::symlink((folder / "elsewhere.txt").c_str(), name.c_str()); },
        [](const std::string & name) { ::mkfifo(name.c_str(), 0600); },
        [](const std::string & name) { ::mkdir(name.c_str(), 0700); },
    };
    for (const char * name : {"Instance.lock", "RunningWindow"}) {
        for (const auto & plant : plants) {
            SCOPED_TRACE(name);
            const std::string path = data + "/" + name;
            plant(path);
            const SingleInstanceLock second(home);
            EXPECT_TRUE(second.IsHeldElsewhere());
            EXPECT_FALSE(second.IsAcquired());
            ::rename(path.c_str(), (path + ".renamed").c_str());
            EXPECT_TRUE(SingleInstanceLock(home).IsHeldElsewhere());
            std::filesystem::remove_all(path + ".renamed");
        }
    }
    ::chmod(data.c_str(), 0);
    EXPECT_TRUE(SingleInstanceLock(home).IsHeldElsewhere());
    ::chmod(data.c_str(), 0700);
    std::filesystem::remove_all(data);
    EXPECT_TRUE(SingleInstanceLock(home).IsHeldElsewhere());
    ASSERT_EQ(::symlink(home.c_str(), (folder / "linked").c_str()), 0);
    EXPECT_TRUE(SingleInstanceLock(folder / "linked").IsHeldElsewhere());
    EXPECT_EQ(test::ReadFileBytes(folder / "elsewhere.txt"), "kept");
}

// Only a regular file of this user that holds a window number alone is taken as the holder's
// record; anything else is no window, found without waiting.
TEST(SingleInstanceLockTest, OnlyAPlainNumberIsTakenForTheHoldersWindow)
{
    const test::TempFolder folder;
    const std::string home = folder / "Game";
    const SingleInstanceLock lock(home);
    ASSERT_TRUE(lock.IsAcquired());
    ASSERT_EQ(::mkdir((home + "/ProgramData").c_str(), 0700), 0);
    const std::string record = home + "/" + SingleInstanceLock::c_WindowFile;
    EXPECT_EQ(lock.ReadPublishedWindow(), 0u);
    const std::pair<std::string, unsigned long> cases[] = {
        {"4194305", 4194305},
        {"", 0},
        {"0", 0},
        {"12 ", 0},
        {"-5", 0},
        {"0x10", 0},
        {std::string("12\0" "34", 5), 0},
        {"99999999999999999999999999", 0},
        {std::string(40, '7'), 0},
    };
    for (const auto & [text, window] : cases) {
        test::WriteFileBytes(record, text);
        EXPECT_EQ(lock.ReadPublishedWindow(), window) << text;
    }
    test::WriteFileBytes(folder / "number.txt", "4194305");
    ASSERT_EQ(::unlink(record.c_str()), 0);
    ASSERT_EQ(::symlink((folder / "number.txt").c_str(), record.c_str()), 0);
    EXPECT_EQ(lock.ReadPublishedWindow(), 0u) << "through a link";
    ASSERT_EQ(::unlink(record.c_str()), 0);
    ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
    EXPECT_EQ(lock.ReadPublishedWindow(), 0u) << "a FIFO";
}

TEST(SingleInstanceLockTest, AnotherUsersRecordIsNoWindow)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const test::TempFolder folder;
    const std::string home = folder / "Game";
    const SingleInstanceLock lock(home);
    ASSERT_EQ(::mkdir((home + "/ProgramData").c_str(), 0700), 0);
    const std::string record = home + "/" + SingleInstanceLock::c_WindowFile;
    test::WriteFileBytes(record, "4194305");
    EXPECT_EQ(lock.ReadPublishedWindow(), 4194305u);
    ASSERT_EQ(::chown(record.c_str(), 65534, 65534), 0);
    EXPECT_EQ(lock.ReadPublishedWindow(), 0u);
}

// A data home that cannot be made or opened takes no lock and finds none held: the failure
// says why, and the game is to tell the player so. What is in the way stays as it is.
TEST(SingleInstanceLockTest, ADataHomeThatCannotBeHadIsAFailureWithItsReason)
{
    const test::TempFolder folder;
    test::WriteFileBytes(folder / "a-file", "not a folder");
    const SingleInstanceLock below(folder / "a-file/Game");
    EXPECT_FALSE(below.IsAcquired());
    EXPECT_FALSE(below.IsHeldElsewhere());
    EXPECT_EQ(below.GetFolder(), -1);
    EXPECT_NE(below.GetFailure().find("Not a directory"), std::string::npos) << below.GetFailure();
    EXPECT_EQ(test::ReadFileBytes(folder / "a-file"), "not a folder");
}

// Root opens any folder whatever its rights, so as root the case runs in a child process that
// has become the unprivileged user "nobody" first.
TEST(SingleInstanceLockTest, AnUnreadableDataHomeIsAFailureWithItsReason)
{
    const test::TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "closed").c_str(), 0), 0);
    const auto failure = [&folder] {
        const SingleInstanceLock closed(folder / "closed");
        return closed.IsAcquired() || closed.IsHeldElsewhere() ? std::string("acquired") : closed.GetFailure();
    };
    if (::geteuid() != 0) {
        EXPECT_NE(failure().find("Permission denied"), std::string::npos) << failure();
        return;
    }
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(!dropped ? 2 : failure().find("Permission denied") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the failure does not name the denied rights, 2: no user nobody";
}

} // namespace
} // namespace zyn
