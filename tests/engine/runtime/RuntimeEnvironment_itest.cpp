#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/CrashMonitor.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/RuntimeEnvironment.h"

#include "support/PlantedEntries.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>

namespace zyn {
namespace {

const char c_RecordHeader[] = R"(\n\d\d/\d\d/\d\d \d\d:\d\d:\d\d \d+\.\d{6} )";

// Runs body in a child process that starts the engine as a game program does, with its data
// location in folder and the log on; returns the child's wait status.
int RunGameProcess(const std::string & folder, const std::function<void()> & body)
{
    const pid_t child = fork();
    if (child == 0) {
        RuntimeEnvironment::Init(false, false);
        ApplicationDataStorage::Instance().SetCustomLocation(folder);
        DebugLog::Instance().Enable(true);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// A file outside the data home, where a planted link may lead, and what it was before the
// run: nothing that the game does in the data home may write there.
struct OutsideFile {
    OutsideFile()
    {
        test::WriteWholeFile(path, "outside");
        before = test::SnapshotOf(path);
    }

    const test::TempFolder folder;
    const std::string path = folder / "outside";
    std::string before;
};

class FunctionRun : public UnsafeFunction {
public:
    explicit FunctionRun(std::function<void()> body) : m_Body(std::move(body)) {}
    e_FunctionExitResult Run() override
    {
        m_Body();
        return e_FunctionExitResult::Success;
    }

private:
    std::function<void()> m_Body;
};

void SafeRun(const std::function<void()> & body)
{
    FunctionRun function(body);
    RuntimeEnvironment::SafeRun(function);
}

void Crash()
{
    // The pointer is volatile too, so that no optimisation level can see the store goes nowhere.
    volatile int * volatile nothing = nullptr;
    *nothing = 1;
}

TEST(RuntimeEnvironmentFaultTest, KilledRunIsSeenAtTheNextStart)
{
    test::ScopedDataLocation location(false);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        RuntimeEnvironment::Init(false, false);
        ApplicationDataStorage::Instance().SetCustomLocation(location.GetPath());
        DebugLog::Instance().Enable(true);
        CrashMonitor::Instance().Start();
        WriteFrameworkRecord(e_LogRecord::Info, "Playing.");
        const char signal = 1;
        (void)!write(ready[1], &signal, 1);
        for (;;) {
            pause();
        }
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const int next = RunGameProcess(location.GetPath(), [] {
        CrashMonitor::Instance().Start();
        _exit(CrashMonitor::Instance().WasPreviousRunCrashed() ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(next));
    EXPECT_EQ(WEXITSTATUS(next), 0);
    const std::string logs = location.GetPath() + "/ProgramLog";
    EXPECT_NE(test::ReadWholeFile(logs + "/Previous/zyn1-debug.log").find("(Info) Playing."), std::string::npos);
    EXPECT_NE(test::ReadWholeFile(logs + "/Current/zyn1-debug.log")
                  .find("(Info) Crash monitor started. Previous run crashed: 1."),
              std::string::npos);
}

TEST(RuntimeEnvironmentFaultTest, FaultInsideTheGameLeavesRecordsAndACrashReport)
{
    struct Case {
        int signal;
        void (*fault)();
    };
    const Case cases[] = {
        {SIGSEGV, &Crash},
        {SIGABRT, [] { std::abort(); }},
        {SIGFPE, [] { raise(SIGFPE); }},
        {SIGILL, [] { __builtin_trap(); }},
        {SIGBUS, [] { raise(SIGBUS); }},
    };
    for (const Case & c : cases) {
        test::ScopedDataLocation location(false);
        const int status = RunGameProcess(location.GetPath(), [&c] {
            WriteFrameworkRecord(e_LogRecord::Info, "Playing.");
            SafeRun(c.fault);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << c.signal;
        EXPECT_EQ(WTERMSIG(status), c.signal);

        const std::string current = location.GetPath() + "/ProgramLog/Current";
        const std::string log = test::ReadWholeFile(current + "/zyn1-debug.log");
        const std::string expected = std::string("[\\s\\S]*\\(Info\\) Playing\\.") + c_RecordHeader +
                                     R"(\(Error\) Unhadled structured exception happened during UnsafeRun\.)" +
                                     c_RecordHeader + R"(\(Error\) Crash dump created :)" + current + "/crash\\.dmp";
        EXPECT_TRUE(std::regex_match(log, std::regex(expected))) << log;

        const std::string dump = test::ReadWholeFile(current + "/crash.dmp");
        EXPECT_EQ(dump.rfind("Signal: " + std::to_string(c.signal) + " (", 0), 0u) << dump;
        EXPECT_NE(dump.find("\nBack trace:\n"), std::string::npos);
        EXPECT_NE(dump.find("velmo_integration_tests"), std::string::npos) << "the trace names the program";
        EXPECT_NE(dump.find("\nMemory map:\n"), std::string::npos);
        EXPECT_NE(dump.find("[stack]"), std::string::npos);
    }
}

TEST(RuntimeEnvironmentFaultTest, NullDereferenceReportsItsAddress)
{
    test::ScopedDataLocation location(false);
    RunGameProcess(location.GetPath(), [] { SafeRun(&Crash); });
    const std::string dump = test::ReadWholeFile(location.GetPath() + "/ProgramLog/Current/crash.dmp");
    EXPECT_EQ(dump.rfind("Signal: 11 (SIGSEGV)\nFault address: 0x0\n", 0), 0u) << dump;
}

TEST(RuntimeEnvironmentFaultTest, OrderlyRunEndsWithTheFooters)
{
    test::ScopedDataLocation location(false);
    const int status = RunGameProcess(location.GetPath(), [] {
        SafeRun([] { WriteFrameworkRecord(e_LogRecord::Info, "Game loop finished."); });
        RuntimeEnvironment::Shutdown();
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = test::ReadWholeFile(location.GetPath() + "/ProgramLog/Current/zyn1-debug.log");
    const std::string expected = std::string("[\\s\\S]*\\(Info\\) Game loop finished\\.") + c_RecordHeader +
                                 R"(\(Info\) UnsafeRun called successfully\.)" + c_RecordHeader +
                                 R"(\(Info\) RuntimeEnvironment shutdown\. All framework object will be destroyed now\.)" +
                                 c_RecordHeader + R"(\(Info\) DebugLog stopped\.)" + c_RecordHeader +
                                 R"(\(Info\) Log file closed\.)";
    EXPECT_TRUE(std::regex_match(log, std::regex(expected))) << log;
    EXPECT_FALSE(test::ReadWholeFile(location.GetPath() + "/ProgramLog/Current/crash.dmp").size());
}

class FaultingSingleton : public FrameworkSingleton {
public:
    static FaultingSingleton & Instance()
    {
        static FrameworkSingletonFactory s_Factory;
        return s_Factory.Obtain<FaultingSingleton>();
    }
    ~FaultingSingleton() override { Crash(); }
};

TEST(RuntimeEnvironmentFaultTest, FaultsAtAndAfterShutdownEndTheProcessQuietly)
{
    test::ScopedDataLocation location(false);
    const int during = RunGameProcess(location.GetPath(), [] {
        FaultingSingleton::Instance();
        RuntimeEnvironment::Shutdown();
    });
    ASSERT_TRUE(WIFEXITED(during));
    EXPECT_EQ(WEXITSTATUS(during), 0xDEAD & 0xFF);

    const int after = RunGameProcess(location.GetPath(), [] {
        RuntimeEnvironment::Shutdown();
        Crash();
    });
    ASSERT_TRUE(WIFEXITED(after));
    EXPECT_EQ(WEXITSTATUS(after), 128 + SIGSEGV);
    EXPECT_FALSE(test::ReadWholeFile(location.GetPath() + "/ProgramLog/Current/crash.dmp").size());
}

// A crash writes its records into the log file that is open and its report into the log folder
// of the data home the game holds, reached one name at a time from the folder held: after the
// data home was moved (and another folder took its path) they go to the moved folder, and the
// old path gets nothing; a link or FIFO put in the report's place, or in that of its folder,
// after the start is neither followed nor waited on, and what a link points to is untouched;
// a hard link there loses its name to a new report, its other name keeping its bytes.
TEST(RuntimeEnvironmentFaultTest, ACrashWritesIntoTheHeldDataHomeAndFollowsNoLink)
{
    const struct {
        const char * name;
        // Done to the data home's path after the start; answers where the held folder is now.
        std::string (*change)(const std::string & home, const std::string & outside);
        bool reported;
    } cases[] = {
        {"the data home moved and another in its place",
         [](const std::string & home, const std::string &) {
             EXPECT_EQ(::rename(home.c_str(), (home + "-moved").c_str()), 0);
             EXPECT_EQ(::mkdir(home.c_str(), 0700), 0);
             return home + "-moved";
         },
         true},
        {"a link out in the report's place",
         [](const std::string & home, const std::string & outside) {
             EXPECT_EQ(::symlink((outside + "/crash.dmp").c_str(), (home + "/ProgramLog/Current/crash.dmp").c_str()), 0);
             return home;
         },
         false},
        {"a hard link out in the report's place",
         [](const std::string & home, const std::string & outside) {
             EXPECT_EQ(::link((outside + "/crash.dmp").c_str(), (home + "/ProgramLog/Current/crash.dmp").c_str()), 0);
             return home;
         },
         true},
        {"a FIFO in the report's place",
         [](const std::string & home, const std::string &) {
             EXPECT_EQ(::mkfifo((home + "/ProgramLog/Current/crash.dmp").c_str(), 0600), 0);
             return home;
         },
         false},
        {"a link out in the place of the report's folder",
         [](const std::string & home, const std::string & outside) {
             const std::string current = home + "/ProgramLog/Current";
             EXPECT_EQ(::rename(current.c_str(), (current + "-kept").c_str()), 0);
             EXPECT_EQ(::symlink(outside.c_str(), current.c_str()), 0);
             return home;
         },
         false},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedDataLocation location(false);
        const test::TempFolder elsewhere;
        const std::string outside = elsewhere.Path();
        test::WriteWholeFile(outside + "/crash.dmp", "outside");
        const std::string before = test::SnapshotOf(outside);
        const std::string home = location.GetPath() + "/home";
        ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const int status = RunGameProcess(home, [&] {
            test::HoldAsDataHome(home);
            WriteFrameworkRecord(e_LogRecord::Info, "Playing.");
            const std::string held = c.change(home, outside);
            (void)!write(ready[1], held.c_str(), held.size());
            ::close(ready[1]);
            SafeRun(&Crash);
        });
        ::close(ready[1]);
        char buffer[4096] = {};
        const ssize_t length = read(ready[0], buffer, sizeof(buffer) - 1);
        ::close(ready[0]);
        ASSERT_GT(length, 0);
        const std::string held(buffer, static_cast<std::size_t>(length));
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);

        const std::string current = held + "/ProgramLog/Current";
        // The log's file stays open where it was, in the folder kept under another name.
        const bool folderKept = std::filesystem::exists(current + "-kept");
        const std::string log = test::ReadWholeFile(current + (folderKept ? "-kept" : "") + "/zyn1-debug.log");
        EXPECT_NE(log.find("(Error) Unhadled structured exception happened during UnsafeRun."), std::string::npos) << log;
        if (c.reported) {
            EXPECT_EQ(test::ReadWholeFile(current + "/crash.dmp").rfind("Signal: 11 (SIGSEGV)", 0), 0u);
            EXPECT_TRUE(held == home || !std::filesystem::exists(home + "/ProgramLog")) << "written at the old path";
        }
        EXPECT_EQ(test::SnapshotOf(outside), before);
    }
}

// An entry of any kind in the crash report's place, in a log folder that the game moves to
// without moving the logs (it holds the last run's logs only at the first record), is kept as
// it is; a crash's report goes beside it, where the log says, once, that it goes.
TEST(RuntimeEnvironmentFaultTest, AnEntryInTheReportsPlaceIsKeptAndTheReportGoesBesideIt)
{
    for (const test::PlantedKind & kind : test::PlantedKinds()) {
        SCOPED_TRACE(kind.name);
        test::ScopedDataLocation location(false);
        const OutsideFile outside;
        const std::string home = location.GetPath() + "/home";
        const std::string current = home + "/ProgramLog/Current";
        std::filesystem::create_directories(current);
        kind.plant(current + "/crash.dmp", outside.path);
        const int status = RunGameProcess(location.GetPath(), [&] {
            WriteFrameworkRecord(e_LogRecord::Info, "Playing.");
            for (const std::string & moved : {home, location.GetPath(), home}) {
                ApplicationDataStorage::Instance().SetCustomLocation(moved);
                WriteFrameworkRecord(e_LogRecord::Info, "Moved.");
            }
            SafeRun(&Crash);
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);

        const std::string log = test::ReadWholeFile(current + "/zyn1-debug.log");
        const std::string said = "(Warning) \"" + current + "/crash.dmp\" is kept as it is: It is " + kind.said +
                                 ", not a file. The crash report uses \"" + current + "/crash-2.dmp\" instead.";
        EXPECT_NE(log.find(said), std::string::npos) << said << "\n" << log;
        EXPECT_EQ(log.find(said), log.rfind(said)) << "said more than once:\n" << log;
        EXPECT_NE(log.find("(Error) Crash dump created :" + current + "/crash-2.dmp"), std::string::npos) << log;
        EXPECT_EQ(test::ReadWholeFile(current + "/crash-2.dmp").rfind("Signal: 11 (SIGSEGV)", 0), 0u);
        EXPECT_EQ(test::SnapshotOf(outside.path), outside.before);
    }
}

// An entry of any kind that takes the crash report's place while the game runs, after the log
// chose the report's name, is kept as it is: the log says that no report was made, and what
// is in its place, never that one was.
TEST(RuntimeEnvironmentFaultTest, AnEntryPutInTheReportsPlaceLateIsKeptAndSaid)
{
    for (const test::PlantedKind & kind : test::PlantedKinds()) {
        SCOPED_TRACE(kind.name);
        test::ScopedDataLocation location(false);
        const OutsideFile outside;
        const std::string current = location.GetPath() + "/ProgramLog/Current";
        const int status = RunGameProcess(location.GetPath(), [&] {
            WriteFrameworkRecord(e_LogRecord::Info, "Playing.");
            kind.plant(current + "/crash.dmp", outside.path);
            SafeRun(&Crash);
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);

        const std::string log = test::ReadWholeFile(current + "/zyn1-debug.log");
        const std::string said = "(Error) Crash dump not created: \"" + current + "/crash.dmp\" is kept as it is: It is " +
                                 kind.said + ", not a file.";
        EXPECT_NE(log.find(said), std::string::npos) << said << "\n" << log;
        EXPECT_EQ(log.find(said), log.rfind(said)) << "said more than once:\n" << log;
        EXPECT_EQ(log.find("Crash dump created"), std::string::npos) << log;
        EXPECT_EQ(test::SnapshotOf(outside.path), outside.before);
    }
}

} // namespace
} // namespace zyn
