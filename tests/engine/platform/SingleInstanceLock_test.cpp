#include "engine/platform/SingleInstanceLock.h"

#include "engine/platform/DataHomeFolderPosix.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/SafeFileSaver.h"

#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/PlantedEntries.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// Whatever is done to the entries inside the data home while a game holds it, whatever their
// names, leaves the lock in force: every file and folder in it renamed aside and replaced by
// a new one of the same kind, then everything in it deleted. The lock is the folder's own,
// not a file's that can be taken away.
TEST(SingleInstanceLockTest, NoEntryInsideTheDataHomeHoldsTheLock)
{
    const test::TempFolder folder;
    const std::string home = folder / "Game";
    const SingleInstanceLock first(home);
    ASSERT_TRUE(first.IsAcquired());
    for (const char * made : {"ProgramData", "ProgramLog/Current", "UserData/P"}) {
        std::filesystem::create_directories(home + "/" + made);
    }
    for (const char * made : {"ProgramData/RunGuard", "ProgramLog/Current/zyn1-debug.log", "UserData/P/save1.dat",
             "UserData/PlayerManager.xml", ".lock", "Game.lock"}) {
        test::WriteFileBytes(home + "/" + made, "x");
    }
    std::vector<std::filesystem::path> entries;
    for (const auto & entry : std::filesystem::recursive_directory_iterator(home)) {
        entries.push_back(entry.path());
    }
    // The deepest first, so that each is replaced where its folder still is.
    std::sort(entries.rbegin(), entries.rend());
    for (const std::filesystem::path & entry : entries) {
        const bool isFolder = std::filesystem::is_directory(entry);
        std::filesystem::rename(entry, entry.string() + ".aside");
        if (isFolder) {
            std::filesystem::create_directory(entry);
        } else {
            test::WriteFileBytes(entry, "new");
        }
    }
    EXPECT_TRUE(SingleInstanceLock(home).IsHeldElsewhere()) << "every entry replaced";
    ASSERT_EQ(test::RunCommand("find " + test::QuoteForShell(home) + " -mindepth 1 -delete"), 0);
    ASSERT_TRUE(std::filesystem::is_empty(home));
    EXPECT_TRUE(SingleInstanceLock(home).IsHeldElsewhere()) << "every entry deleted";
}

// A game of a process of its own on a data home, as the game runs: it takes the lock and
// holds the data home as GameInstance does, then saves the player's first generation through
// the engine when it is told to.
class GameProcess {
public:
    explicit GameProcess(const std::string & home)
    {
        int commands[2];
        int answers[2];
        if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0) {
            return;
        }
        Pipes().insert(Pipes().end(), {commands[0], commands[1], answers[0], answers[1]});
        m_Child = ::fork();
        if (m_Child == 0) {
            Serve(home, commands[0], answers[1]);
        }
        Forget(commands[0]);
        Forget(answers[1]);
        m_Commands = commands[1];
        m_Answers = answers[0];
        m_State = Answer();
    }
    ~GameProcess()
    {
        Forget(m_Commands);
        Forget(m_Answers);
        if (m_Child > 0) {
            int status = 0;
            ::waitpid(m_Child, &status, 0);
        }
    }
    GameProcess(const GameProcess &) = delete;
    GameProcess & operator=(const GameProcess &) = delete;

    // 'R' running, 'H' the lock held elsewhere, 'F' the lock neither taken nor found held.
    char GetState() const { return m_State; }
    // Saves the text as "UserData/P/save1.dat"; true when the save succeeded.
    bool Save(const std::string & text)
    {
        const std::string command = text + "\n";
        return ::write(m_Commands, command.data(), command.size()) == static_cast<ssize_t>(command.size()) &&
               Answer() == 'D';
    }

private:
    [[noreturn]] static void Serve(const std::string & home, int commands, int answers)
    {
        // No pipe of the test's other games stays open here: their commands must end when the
        // test closes them.
        for (const int descriptor : Pipes()) {
            if (descriptor != commands && descriptor != answers) {
                ::close(descriptor);
            }
        }
        SingleInstanceLock lock(home);
        const char state = lock.IsAcquired() ? 'R' : lock.IsHeldElsewhere() ? 'H' : 'F';
        if (state == 'R') {
            DataHomeFolderPosix::Hold(home, lock.GetFolder());
        }
        Tell(answers, state);
        std::string text;
        char c = 0;
        while (state == 'R' && ::read(commands, &c, 1) == 1) {
            if (c != '\n') {
                text += c;
                continue;
            }
            try {
                FileSystem::Instance().CreateFolder(home + "/UserData/P");
                SafeFileSaver::Save(home + "/UserData/P/save1.dat", [&text](OutputRandomAccessStream & out) { out.WriteString(text); });
                Tell(answers, 'D');
            } catch (const Exception &) {
                Tell(answers, 'F');
            }
            text.clear();
        }
        ::_exit(0);
    }
    // The ends of every game's pipes that this process has open.
    static std::vector<int> & Pipes()
    {
        static std::vector<int> s_Pipes;
        return s_Pipes;
    }
    static void Forget(int descriptor)
    {
        ::close(descriptor);
        Pipes().erase(std::remove(Pipes().begin(), Pipes().end(), descriptor), Pipes().end());
    }
    static void Tell(int answers, char answer)
    {
        if (::write(answers, &answer, 1) != 1) {
            ::_exit(1);
        }
    }
    // The child's next answer, 'T' when none came within the hang guard.
    char Answer() const
    {
        pollfd ready{m_Answers, POLLIN, 0};
        char answer = 'T';
        if (::poll(&ready, 1, static_cast<int>(test::HangGuardSeconds(10) * 1000)) == 1 && ::read(m_Answers, &answer, 1) != 1) {
            answer = 'T';
        }
        return answer;
    }

    pid_t m_Child = -1;
    int m_Commands = -1;
    int m_Answers = -1;
    char m_State = 'T';
};

// The data home moved under a running game, in each of the ways a user does it: a copy
// restored under its name, a linked data home pointed at another folder, the game's folder or
// the company's folder above it renamed. A second game that starts on the path then finds
// another folder and runs there; the first one's saves stay in the folder it holds, wherever
// that went, and never land in the second's. Each folder has one writer: a third start on
// the path, and a start on the path that now leads to the first one's folder, are refused.
TEST(SingleInstanceLockTest, AMovedDataHomeKeepsOneGamePerFolder)
{
    const struct {
        const char * name;
        std::string setup;
        std::string move;
        // Where the first game's folder is now, from the test's folder.
        std::string firstNow;
    } cases[] = {
        {"a copy restored under its name", "mkdir -p Velmocore/Brimlock",
         "cp -a Velmocore/Brimlock Velmocore/Brimlock.copy && mv Velmocore/Brimlock Velmocore/Brimlock.old && "
         "mv Velmocore/Brimlock.copy Velmocore/Brimlock",
         "Velmocore/Brimlock.old"},
        {"a linked data home pointed elsewhere", "mkdir -p Velmocore one two && ln -s ../one Velmocore/Brimlock",
         "ln -sfn ../two Velmocore/Brimlock", "one"},
        {"the game's folder renamed", "mkdir -p Velmocore/Brimlock", "mv Velmocore/Brimlock Velmocore/Renamed",
         "Velmocore/Renamed"},
        {"the company's folder renamed", "mkdir -p Velmocore/Brimlock", "mv Velmocore Renamed", "Renamed/Brimlock"},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        const std::string in = "cd " + test::QuoteForShell(folder.Path()) + " && ";
        const std::string home = folder / "Velmocore/Brimlock";
        ASSERT_EQ(test::RunCommand(in + c.setup), 0);
        GameProcess first(home);
        ASSERT_EQ(first.GetState(), 'R');
        ASSERT_TRUE(first.Save("first, before"));
        ASSERT_EQ(test::RunCommand(in + c.move), 0);

        GameProcess second(home);
        ASSERT_EQ(second.GetState(), 'R') << "the path leads to another folder now";
        EXPECT_TRUE(second.Save("second"));
        EXPECT_TRUE(first.Save("first, after"));
        EXPECT_EQ(test::ReadFileBytes(folder / (c.firstNow + "/UserData/P/save1.dat")), "first, after");
        EXPECT_EQ(test::ReadFileBytes(home + "/UserData/P/save1.dat"), "second");
        EXPECT_EQ(GameProcess(home).GetState(), 'H');
        EXPECT_EQ(GameProcess(folder / c.firstNow).GetState(), 'H');
    }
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
    const std::string record = home + "/ProgramData/" + SingleInstanceLock::c_WindowFile;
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

// The holder's record is reached through the locked folder only: with a link in place of
// "ProgramData" (or any entry that is no folder), the record is looked for beside it, in
// "ProgramData-2", and the end of the holder removes nothing where the link points; the entry
// stays as it was.
TEST(SingleInstanceLockTest, TheRecordIsNeverReachedThroughALink)
{
    std::vector<test::PlantedKind> kinds = test::PlantedKinds();
    kinds.push_back({"a file", [](const std::string & path, const std::string &) { test::WriteFileBytes(path, "7"); }, ""});
    for (const test::PlantedKind & kind : kinds) {
        SCOPED_TRACE(kind.name);
        const test::TempFolder folder;
        const std::string home = folder / "Game";
        const std::string outside = folder / "outside";
        std::filesystem::create_directories(outside);
        test::WriteFileBytes(outside + "/" + SingleInstanceLock::c_WindowFile, "4194305");
        std::filesystem::create_directories(home);
        kind.plant(home + "/ProgramData", outside);
        const std::string untouched = test::SnapshotOf(outside);
        struct stat planted {};
        ASSERT_EQ(::lstat((home + "/ProgramData").c_str(), &planted), 0);
        {
            const SingleInstanceLock lock(home);
            ASSERT_TRUE(lock.IsAcquired());
            EXPECT_EQ(lock.ReadPublishedWindow(), 0u) << "read through the link";
            std::filesystem::create_directories(home + "/ProgramData-2");
            test::WriteFileBytes(home + "/ProgramData-2/" + SingleInstanceLock::c_WindowFile, "77");
            EXPECT_EQ(lock.ReadPublishedWindow(), 77u);
        }
        EXPECT_FALSE(std::filesystem::exists(home + "/ProgramData-2/" + SingleInstanceLock::c_WindowFile));
        struct stat kept {};
        ASSERT_EQ(::lstat((home + "/ProgramData").c_str(), &kept), 0);
        EXPECT_EQ(kept.st_ino, planted.st_ino);
        EXPECT_EQ(test::SnapshotOf(outside), untouched) << "removed or read outside the data home";
    }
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
    const std::string record = home + "/ProgramData/" + SingleInstanceLock::c_WindowFile;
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
    EXPECT_NE(below.GetFailure().find("Its folder \"" + folder / "a-file" + "\" is a file, not a folder."), std::string::npos)
        << below.GetFailure();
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
