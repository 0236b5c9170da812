// Runs a game with analytics on, as a program of its own: a copy of this test program, with or
// without libvelmometrics.so beside it, against a loopback HTTP server started here.
#include "engine/resources/ResourceLoader.h"
#include "engine/run/GameEngine.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/RuntimeEnvironment.h"

#include "support/DataTree.h"
#include "support/HangGuard.h"
#include "support/MetricsJournalCalls.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const char c_ChildData[] = "VELMO_METRICS_CHILD_DATA";
const char c_ChildHome[] = "VELMO_METRICS_CHILD_HOME";

// Answers every POST with 200 and keeps the last body in a file.
const char c_Server[] = R"(import http.server, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers['Content-Length']))
        with open(sys.argv[2], 'wb') as f:
            f.write(body)
        self.send_response(200)
        self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
with open(sys.argv[1] + '.tmp', 'w') as f:
    f.write(str(server.server_address[1]))
import os
os.rename(sys.argv[1] + '.tmp', sys.argv[1])
server.serve_forever()
)";

// LoopbackServer forks a child that runs the Python server, then waits until the server has
// written its port and builds the URL from that port. Body() reads the last POST body back from a
// file. Stop() ends the child, and the destructor calls Stop() again, so a server stopped early is
// not signalled twice.
class LoopbackServer {
public:
    explicit LoopbackServer(const test::TempFolder & folder) : m_Body(folder / "body")
    {
        const std::string portFile = folder / "port";
        // In the child, execlp replaces the process with python3. If that fails, _exit(127) ends
        // the forked copy without running the parent's gtest or static cleanup a second time.
        m_Child = fork();
        if (m_Child == 0) {
            execlp("python3", "python3", "-c", c_Server, portFile.c_str(), m_Body.c_str(), nullptr);
            _exit(127);
        }
        // Python can take seconds to start on a machine busy with other tests; a server that
        // ended early ends the wait at once.
        const auto deadline = test::HangGuardDeadline(60);
        // The script writes the port under a .tmp name and renames it, so once the port file
        // exists its whole content is there.
        while (access(portFile.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline) {
            // Polls without blocking. If the server has already exited, for example because
            // python3 could not start, it is reaped here and m_Child becomes -1, so Stop() never
            // signals a reused pid.
            if (waitpid(m_Child, nullptr, WNOHANG) == m_Child) {
                m_Child = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_Url = "http://127.0.0.1:" + test::ReadFileBytes(portFile) + "/events";
    }
    ~LoopbackServer() { Stop(); }

    void Stop()
    {
        // m_Child is -1 after Stop() or after an early exit. Calling Stop() in a test and again
        // from the destructor therefore kills and reaps once.
        if (m_Child > 0) {
            kill(m_Child, SIGTERM);
            waitpid(m_Child, nullptr, 0);
            m_Child = -1;
        }
    }

    const std::string & Url() const { return m_Url; }
    std::string Body() const { return test::ReadFileBytes(m_Body); }

private:
    // Path the server overwrites on each POST. The stopped-server test expects Body() to be empty
    // when no POST ever arrived.
    std::string m_Body;
    std::string m_Url;
    pid_t m_Child = -1;
};

// Run logs one level start and two events, then returns Success. The journal the tests expect
// lists only "a" and "b" for Three, while the engine log keeps "a,b,c".
class EventsGame : public Game {
public:
    using Game::Game;
    e_FunctionExitResult Run() override
    {
        ApplicationStatistics::GetGameReporting().LogLevelStart("3");
        ApplicationStatistics::LogEvent("Two", {"a", "b"});
        ApplicationStatistics::LogEvent("Three", {"a", "b", "c"});
        return e_FunctionExitResult::Success;
    }
};

class EventsGameFactory : public GameFactory {
public:
    Game * CreateGame(ScreenManager & manager) override { return new EventsGame(manager); }
};

// The program that the tests below start; it does nothing in an ordinary test run.
TEST(MetricsRunChild, Run)
{
    // Both variables are set only by MetricsRunTest::RunGame. In an ordinary run this test skips
    // itself.
    const char * data = std::getenv(c_ChildData);
    const char * home = std::getenv(c_ChildHome);
    if (!data || !home) {
        GTEST_SKIP() << "started by the analytics run tests only";
    }
    // Storage and data locations are set before RunGame, so the game reads the framework.xml
    // written by the parent and writes its logs under the parent's home folder.
    RuntimeEnvironment::Init(false, false);
    ApplicationDataStorage::Instance().SetCustomLocation(home);
    ResourceLoader::Instance().SetDataDirectory(data);
    EventsGameFactory factory;
    // These three numbers match the "1.0.30" version the parent expects in the journal's Start
    // line and in the posted body.
    const e_FunctionExitResult result = GameEngine::RunGame(factory, 1, 0, 30);
    RuntimeEnvironment::Shutdown();
    // Ends the process at once with the game's result as its exit code, skipping gtest's report
    // and static destructors. The parent asserts on this exit code.
    std::_Exit(static_cast<int>(result));
}

class MetricsRunTest : public ::testing::Test {
protected:
    // Runs the game with the given "AppID" and returns the program's exit code.
    int RunGame(const std::string & appId, bool withLibrary, const std::string & url)
    {
        // The copy of this test program is named "game" and sits next to a libvelmometrics.so that
        // is present or absent. skip_existing lets a second call in the same test reuse the copy.
        // The library is removed first, so a run with it cannot leave it behind for a run without
        // it.
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::copy_file(self, program / "game", std::filesystem::copy_options::skip_existing);
        std::filesystem::remove(program / "libvelmometrics.so");
        if (withLibrary) {
            std::filesystem::copy_file(self.parent_path() / "libvelmometrics.so", program / "libvelmometrics.so");
        }
        // Turns on Deskmetrics with the given AppID. An empty AppID is one of the cases the last
        // test runs.
        test::WriteTreeFile(data, "GameData/xml/framework.xml",
            "<framework><DebugLog>true</DebugLog><Company>VelmoTests</Company><Project>Metrics</Project>"
            "<GameContext><Window><Fullscreen>false</Fullscreen><Resolutions><FixedModes>640x480</FixedModes>"
            "</Resolutions></Window></GameContext>"
            "<Deskmetrics><Enabled>true</Enabled><AppID>" +
                appId + "</AppID></Deskmetrics></framework>");
        test::WriteTreeFile(data, "GameData/xml/sfx.xml", "<sfx></sfx>");
        test::WriteTreeFile(data, "GameData/xml/text_framework.xml", "<Texts></Texts>");
        // XDG_STATE_HOME decides where Journal() finds velmometrics/demo.log, and XDG_DATA_HOME
        // and the custom location both point at home. XDG_RUNTIME_DIR gives the run its own
        // runtime folder. SDL_VIDEODRIVER=offscreen and ALSOFT_DRIVERS=null let the game start
        // without a display or sound device.
        const std::string environment = std::string(c_ChildData) + "=" + test::QuoteForShell(data.Path()) + " " +
                                        c_ChildHome + "=" + test::QuoteForShell(home.Path()) +
                                        " XDG_DATA_HOME=" + test::QuoteForShell(home.Path()) +
                                        " XDG_STATE_HOME=" + test::QuoteForShell(state.Path()) +
                                        " XDG_RUNTIME_DIR=" + test::QuoteForShell(runtime.Path()) +
                                        " VELMO_METRICS_URL=" + test::QuoteForShell(url) +
                                        " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null";
        // The filter runs only the child test. Standard output and error both go to "out", which
        // Output() shows when an assertion fails.
        return test::RunCommand("env " + environment + " " + test::QuoteForShell(program / "game") +
                                " --gtest_filter=MetricsRunChild.Run >" + test::QuoteForShell(program / "out") +
                                " 2>&1");
    }

    std::vector<std::string> Journal() const
    {
        // The journal file name is fixed to "demo". The empty-AppID run in the last test expects
        // nothing here.
        return test::MetricsJournalCalls(state / "velmometrics/demo.log");
    }

    std::string EngineLog() const
    {
        // The path is built from the Company and Project written into framework.xml.
        return test::ReadFileBytes(home / "VelmoTests/Metrics/ProgramLog/Current/zyn1-debug.log");
    }

    std::string Output() const { return test::ReadFileBytes(program / "out"); }

    test::TempFolder program;
    test::TempFolder data;
    test::TempFolder home;
    test::TempFolder state;
    // The game's single-instance lock: a run of its own beside the other tests' games.
    test::TempFolder runtime;
    test::TempFolder serverFolder;
};

TEST_F(MetricsRunTest, TheEventsOfARunReachTheServerInTheirOrder)
{
    // The server stays up for the whole run and is stopped by its destructor at the end of the
    // test.
    LoopbackServer server(serverFolder);
    ASSERT_EQ(RunGame("demo", true, server.Url()), 0) << Output();
    EXPECT_THAT(Journal(),
        ElementsAre("Start\tdemo\t1.0.30", "TrackEvent\tLevelStart\t3", "TrackEventValue\tTwo\ta\tb",
            "TrackEventValue\tThree\ta\tb", "SendData", "Sent\t3", "Stop"));
    const std::string body = server.Body();
    EXPECT_THAT(body, HasSubstr("name=\"AppID\"\r\n\r\ndemo\r\n"));
    EXPECT_THAT(body, HasSubstr("name=\"Version\"\r\n\r\n1.0.30\r\n"));
    EXPECT_THAT(body, HasSubstr("\tTrackEvent\tLevelStart\t3\n"));
    EXPECT_THAT(body, HasSubstr("\tTrackEventValue\tThree\ta\tb\n"));
}

TEST_F(MetricsRunTest, WithTheServerGoneTheRunEndsWellAndTheJournalKeepsTheEvents)
{
    LoopbackServer server(serverFolder);
    // Stopping before the run leaves the URL pointing at a closed loopback port.
    server.Stop();
    ASSERT_EQ(RunGame("demo", true, server.Url()), 0) << Output();
    const std::vector<std::string> journal = Journal();
    // Start, three events, SendData, SendFailed and Stop make seven lines. The first four are the
    // same as in the successful run.
    ASSERT_EQ(journal.size(), 7u);
    EXPECT_EQ(journal[4], "SendData");
    EXPECT_THAT(journal[5], StartsWith("SendFailed\t"));
    // "onnect" matches both "Connect" and "connect" in the failure message.
    EXPECT_THAT(journal[5], HasSubstr("onnect"));
    EXPECT_EQ(journal[6], "Stop");
    EXPECT_EQ(server.Body(), "");
}

TEST_F(MetricsRunTest, WithoutTheLibraryOrAnIdentifierEventsStillReachTheEngineLog)
{
    // Two runs share the fixture's folders: one with an AppID but no library, one with the library
    // but an empty AppID. This is why RunGame removes the library and skips an existing copy of
    // the program.
    for (const auto & [appId, withLibrary] : {std::pair<std::string, bool>("demo", false), {"", true}}) {
        ASSERT_EQ(RunGame(appId, withLibrary, ""), 0) << Output();
        EXPECT_TRUE(Journal().empty()) << appId;
        const std::string log = EngineLog();
        EXPECT_THAT(log, HasSubstr("LogEvent: 'LevelStart' with parameters: 3"));
        EXPECT_THAT(log, HasSubstr("LogEvent: 'Three' with parameters: a,b,c"));
    }
}

} // namespace
} // namespace zyn
