#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/CrashMonitor.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/RuntimeEnvironment.h"

#include "support/ScopedDataLocation.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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

} // namespace
} // namespace zyn
