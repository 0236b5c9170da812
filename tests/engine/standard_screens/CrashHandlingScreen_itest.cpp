// The crash-log upload screen of the tests' game data against a loopback HTTP server.
#include "engine/controls/TButton.h"
#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/platform/ConfinedFolderPosix.h"
#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/CrashDataSender.h"
#include "engine/standard_screens/CrashHandlingScreen.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TText.h"

#include "support/FormServer.h"
#include "support/HangGuard.h"
#include "support/LogCapture.h"
#include "support/OutsideTools.h"
#include "support/RecordingPrograms.h"
#include "support/ScopedDataLocation.h"
#include "support/ScopedEnvironment.h"
#include "support/ScreenSetup.h"
#include "support/StandardScreenData.h"
#include "support/TempFolder.h"
#include "support/TextLines.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <curl/curl.h>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zyn {
namespace {

using impl::CrashHandlingScreen;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::StartsWith;

// A loopback address where nothing listens: a port the system just handed out and took back.
std::string UnusedUrl()
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(listener, reinterpret_cast<sockaddr *>(&address), length);
    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    close(listener);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/upload";
}

std::string CurlText(CURLcode code)
{
    return std::to_string(code) + ", " + curl_easy_strerror(code);
}

// Calls its step in every frame of the main screen, which is calculated also under a modal
// popup, with the screen whose loop runs: the main screen's or the popup's.
class FrameSteps : public ScreenEventSink {
public:
    FrameSteps(const ScreenManager & manager, Screen & main, std::function<void(Screen &)> step)
        : m_Manager(manager), m_Main(main), m_Step(std::move(step))
    {
        m_Main.GetEvents().AddSink(*this);
    }
    ~FrameSteps() override { m_Main.GetEvents().RemoveSink(*this); }
    FrameSteps(const FrameSteps &) = delete;
    FrameSteps & operator=(const FrameSteps &) = delete;

    void OnScreenCalcScene(Screen &, float) override
    {
        Screen * running = m_Manager.GetRunner()->GetModalScreen();
        m_Step(running ? *running : m_Main);
        // The server works meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    const ScreenManager & m_Manager;
    Screen & m_Main;
    std::function<void(Screen &)> m_Step;
};

class CrashHandlingScreenTest : public ::testing::Test {
protected:
    CrashHandlingScreenTest()
    {
        RefCounterPtr<Player> player;
        PlayerManager::Instance().CreateNewPlayer("Tester", player);
        PlayerManager::Instance().SetActivePlayer(*player);
        playerFolder = ActivePlayerDataStorage().GetDataDirectory();
        // The player's game settings, which the engine wrote, are not needed here.
        FileSystem::Instance().RemoveFolder(playerFolder);
        logs = DebugLog::Instance().GetLogDirectory(e_LogGeneration::Previous);
        FileSystem::Instance().CreateFolder(logs);
        FileSystem::Instance().CreateFolder(playerFolder);
        for (const char * name : {"zyn1-debug.log", "sound-debug.log"}) {
            test::WriteFileBytes(logs + "/" + name, std::string("log of ") + name);
        }
        for (const char * name : {"Settings.dat", "GameState.dat", "HighScores.dat"}) {
            test::WriteFileBytes(playerFolder + "/" + name, std::string("data of ") + name);
        }
        Configure(server.Url());
    }
    ~CrashHandlingScreenTest() override { manager->ReleaseScreens(); }

    // Replaces the crash settings of the framework settings.
    void Configure(const std::string & autoUrl, const std::string & manualUrl = std::string(),
                   const std::string & sendTo = std::string(), const std::string & enable = "true")
    {
        std::string block = "<CrashHandling><Enable>" + enable + "</Enable><AutoURL>" + autoUrl + "</AutoURL><ManualURL>" +
                            manualUrl + "</ManualURL><SendTo>" + sendTo + "</SendTo></CrashHandling>";
        ReplaceAll(block, "&", "&amp;");
        game.Edit("xml/framework.xml", m_Settings.empty() ? "<framework>" : m_Settings,
            m_Settings.empty() ? "<framework>" + block : block);
        m_Settings = block;
    }
    // Without its Upload button the screen starts the upload when it is activated.
    void RemoveObject(const std::string & name) const
    {
        game.Edit("xml/framework.xml", "<" + name + ">", "<Gone>");
        game.Edit("xml/framework.xml", "</" + name + ">", "</Gone>");
    }

    RefCounterPtr<CrashHandlingScreen> MakeScreen() const
    {
        return RefCounterPtr<CrashHandlingScreen>(new CrashHandlingScreen(*manager, ProgressInfo::NoProgress()));
    }

    // Runs the screen as the main screen until its loop ends, with the step in every frame of
    // every screen; fails after the seconds given (times the hang guards' factor).
    void Run(CrashHandlingScreen & screen, const std::function<void(Screen &)> & step, double seconds = 30)
    {
        const auto deadline = test::HangGuardDeadline(seconds);
        const FrameSteps steps(*manager, screen, [&](Screen & running) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the screen did not close";
                setup.context->QuitGameLoop();
                return;
            }
            step(running);
        });
        manager->ShowMainScreen(screen, true, 0.0);
    }
    // Runs the screen until it shows the Fail or the Success panel, then closes it with
    // Escape; "Success", or the Fail panel's reason.
    std::string RunToOutcome(CrashHandlingScreen & screen, double seconds = 30)
    {
        std::string outcome;
        Run(screen, [&](Screen & each) {
            if (&each != &screen || !outcome.empty()) {
                return;
            }
            if (Panel(screen, "Success")->IsEnabled()) {
                outcome = "Success";
            } else if (Panel(screen, "Fail")->IsEnabled()) {
                outcome = Reason(screen);
            } else {
                return;
            }
            Press(e_Key::Escape);
        }, seconds);
        return outcome;
    }

    static RefCounterPtr<TPanel> Panel(const CrashHandlingScreen & screen, const std::string & name)
    {
        RefCounterPtr<TPanel> panel;
        screen.GetObjects().GetTypedObject(name, panel);
        return panel;
    }
    template <class T>
    static RefCounterPtr<T> Object(const CrashHandlingScreen & screen, const std::string & panel, const std::string & name)
    {
        RefCounterPtr<T> object;
        Panel(screen, panel)->GetObjects().GetTypedObject(name, object);
        return object;
    }
    static std::string Reason(const CrashHandlingScreen & screen)
    {
        return Object<TText>(screen, "Fail", "Reason")->GetText().GetText();
    }
    // The panels that are enabled, by name.
    static std::vector<std::string> Shown(const CrashHandlingScreen & screen)
    {
        std::vector<std::string> shown;
        for (const char * name : {"Wait", "Fail", "Success"}) {
            if (Panel(screen, name)->IsEnabled()) {
                shown.push_back(name);
            }
        }
        return shown;
    }
    static void Click(CrashHandlingScreen & screen, const std::string & panel, const std::string & name)
    {
        screen.OnButtonClick(*Object<TButton>(screen, panel, name));
    }
    void Press(e_Key key) const
    {
        KeyboardInput & keyboard = setup.window->GetKeyboardInput();
        keyboard.FireKeyDown(key, false);
        keyboard.FireKeyUp(key);
    }
    int TimesLogged(const std::string & text) const
    {
        int times = 0;
        for (const auto & record : log.Records()) {
            times += record.second == text ? 1 : 0;
        }
        return times;
    }
    bool Logged(const std::string & text) const { return TimesLogged(text) > 0; }
    // The paths of the files that a crash report would send, in order.
    static std::vector<std::string> Listed()
    {
        std::vector<std::string> paths;
        impl::CrashDataSender::ForEachCrashFile(
            [&paths](const impl::ConfinedFolderPosix & folder, const std::string & name, std::uint64_t) {
                paths.push_back(folder.GetFilePath(name));
            });
        return paths;
    }

    // Runs nothing: the screen active, its loop marked as running, each step by hand.
    RefCounterPtr<CrashHandlingScreen> StartByHand() const
    {
        const RefCounterPtr<CrashHandlingScreen> screen = MakeScreen();
        screen->SetActive(true);
        screen->InitScreenLoop(false);
        return screen;
    }

    // A data home of the test's own: the upload sends only what lies inside it.
    test::ScopedDataLocation location{false};
    test::FormServer server;
    test::StandardScreenData game;
    test::ScreenSetup setup{PointT<int>(640, 480)};
    RefCounterPtr<ScreenManager> manager{new ScreenManager(*setup.context, nullptr)};
    test::LogCapture log;
    std::string logs;
    std::string playerFolder;

private:
    std::string m_Settings;
};

// The parts of a post, one line each: "NAME FILENAME CONTENT".
std::vector<std::string> PartLines(const std::vector<test::FormServer::Part> & parts)
{
    std::vector<std::string> lines;
    for (const auto & each : parts) {
        lines.push_back(each.name + " " + each.fileName + " " + each.content);
    }
    return lines;
}

std::string PartLine(int number, const std::string & name, const std::string & prefix)
{
    return "dataFile" + std::to_string(number) + " " + name + " " + prefix + name;
}

// The logs come first, in listing order, then the player's files; each part is named
// dataFileN and announces the file's name without its folder. Without a previous-log folder
// the player's files start at dataFile1.
TEST_F(CrashHandlingScreenTest, TheLogsAndThePlayersFilesArriveNumberedLogsFirst)
{
    RemoveObject("Upload");
    const RefCounterPtr<CrashHandlingScreen> screen = MakeScreen();
    EXPECT_EQ(RunToOutcome(*screen), "Success");
    EXPECT_THAT(PartLines(server.Parts(0)),
        ElementsAre(PartLine(1, "sound-debug.log", "log of "), PartLine(2, "zyn1-debug.log", "log of "),
            PartLine(3, "GameState.dat", "data of "), PartLine(4, "HighScores.dat", "data of "),
            PartLine(5, "Settings.dat", "data of ")));
    EXPECT_TRUE(Logged("Crash log start uploading. URL: " + server.Url()));
    EXPECT_TRUE(Logged("Crash log uploaded successfully."));

    FileSystem::Instance().RemoveFolder(logs);
    const RefCounterPtr<CrashHandlingScreen> again = MakeScreen();
    EXPECT_EQ(RunToOutcome(*again), "Success");
    EXPECT_THAT(PartLines(server.Parts(1)),
        ElementsAre(PartLine(1, "GameState.dat", "data of "), PartLine(2, "HighScores.dat", "data of "),
            PartLine(3, "Settings.dat", "data of ")));
}

// Only the folders' own regular files go: no link is followed (to a file or a folder
// elsewhere), a FIFO is neither sent nor waited on, and a file above the size limit stays
// out; neither the upload nor the mail names anything else.
TEST_F(CrashHandlingScreenTest, OnlyTheFoldersOwnRegularFilesAreSent)
{
    RemoveObject("Upload");
    const test::TempFolder outside;
    test::WriteFileBytes(outside / "secret.txt", "secret");
    ASSERT_EQ(::symlink((outside / "secret.txt").c_str(), (logs + "/a-link.log").c_str()), 0);
    ASSERT_EQ(::symlink(outside.Path().c_str(), (playerFolder + "/Folder-link").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (logs + "/endless.log").c_str()), 0);
    ASSERT_EQ(::mkfifo((logs + "/pipe.log").c_str(), 0600), 0);
    FileSystem::Instance().CreateFolder(playerFolder + "/Backup");
    test::WriteFileBytes(playerFolder + "/Backup/Inner.dat", "inner");
    // Sparse: the size counts, not the blocks.
    ASSERT_EQ(::truncate((logs + "/zyn1-debug.log").c_str(), impl::CrashDataSender::c_MaxFileBytes + 1), 0);

    const RefCounterPtr<CrashHandlingScreen> screen = MakeScreen();
    EXPECT_EQ(RunToOutcome(*screen), "Success");
    EXPECT_THAT(PartLines(server.Parts(0)),
        ElementsAre(PartLine(1, "sound-debug.log", "log of "), PartLine(2, "GameState.dat", "data of "),
            PartLine(3, "HighScores.dat", "data of "), PartLine(4, "Settings.dat", "data of ")));
    EXPECT_TRUE(Logged("Crash data file left out for its size: " + logs + "/zyn1-debug.log"));

    const std::vector<std::string> mailed = Listed();
    EXPECT_THAT(mailed, ElementsAre(logs + "/sound-debug.log", playerFolder + "/GameState.dat",
                            playerFolder + "/HighScores.dat", playerFolder + "/Settings.dat"));
}

// A log folder or player's folder that is itself a link sends nothing of where it points;
// the other folder's files still go.
TEST_F(CrashHandlingScreenTest, AFolderThatIsALinkSendsNothing)
{
    const test::TempFolder outside;
    const struct {
        std::string folder;
        std::vector<std::string> sent;
    } cases[] = {
        {logs, {playerFolder + "/GameState.dat", playerFolder + "/HighScores.dat", playerFolder + "/Settings.dat"}},
        {playerFolder, {logs + "/sound-debug.log", logs + "/zyn1-debug.log"}},
    };
    // The log's folders are looked for beside a link in their place, where nothing is yet;
    // the player's folder is refused by name.
    for (const auto & c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string moved = outside / "moved";
        ASSERT_EQ(::rename(c.folder.c_str(), moved.c_str()), 0);
        ASSERT_EQ(::symlink(moved.c_str(), c.folder.c_str()), 0);
        EXPECT_EQ(Listed(), c.sent);
        EXPECT_EQ(Logged("Error opening folder \"" + c.folder + "\". It is a symbolic link."), c.folder == playerFolder);
        ASSERT_EQ(::unlink(c.folder.c_str()), 0);
        ASSERT_EQ(::rename(moved.c_str(), c.folder.c_str()), 0);
    }
}

// A folder above the log folder or the player's folder that is a link leads outside the data
// home, as does a hard link among the player's files: the upload sends nothing of what they
// reach, and what lies inside the data home still goes.
TEST_F(CrashHandlingScreenTest, NothingOutsideTheDataHomeIsSent)
{
    RemoveObject("Upload");
    const std::string home = ApplicationDataStorage::Instance().GetRootDirectory();
    const test::TempFolder outside;
    const std::vector<std::string> logLines = {PartLine(1, "sound-debug.log", "log of "),
                                               PartLine(2, "zyn1-debug.log", "log of ")};
    const std::vector<std::string> playerLines = {PartLine(1, "GameState.dat", "data of "),
                                                  PartLine(2, "HighScores.dat", "data of "),
                                                  PartLine(3, "Settings.dat", "data of ")};
    const struct {
        std::string folder;
        std::vector<std::string> sent;
    } cases[] = {
        {home + "/ProgramLog", playerLines},
        {home + "/UserData", logLines},
    };
    int upload = 0;
    for (const auto & c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string moved = outside / "moved";
        ASSERT_EQ(::rename(c.folder.c_str(), moved.c_str()), 0);
        ASSERT_EQ(::symlink(moved.c_str(), c.folder.c_str()), 0);
        EXPECT_EQ(RunToOutcome(*MakeScreen()), "Success");
        EXPECT_EQ(PartLines(server.Parts(upload++)), c.sent);
        // The log's folders are looked for beside a link in their place; the player's are
        // refused by name.
        EXPECT_EQ(Logged("Error opening folder \"" + c.folder + "\". It is a symbolic link."), c.folder == home + "/UserData");
        ASSERT_EQ(::unlink(c.folder.c_str()), 0);
        ASSERT_EQ(::rename(moved.c_str(), c.folder.c_str()), 0);
    }

    test::WriteFileBytes(outside / "secret.txt", "secret");
    ASSERT_EQ(::link((outside / "secret.txt").c_str(), (playerFolder + "/Linked.dat").c_str()), 0);
    EXPECT_EQ(RunToOutcome(*MakeScreen()), "Success");
    std::vector<std::string> all = logLines;
    for (int number = 3; number <= 5; ++number) {
        const std::string & line = playerLines[static_cast<std::size_t>(number - 3)];
        all.push_back("dataFile" + std::to_string(number) + line.substr(line.find(' ')));
    }
    EXPECT_EQ(PartLines(server.Parts(upload)), all);
    EXPECT_EQ(test::ReadFileBytes(outside / "secret.txt"), "secret");
}

// Files up to the limit go whole; one that would take the files together past the total is
// left out, and smaller ones after it still fit.
TEST_F(CrashHandlingScreenTest, TheFilesTogetherStayWithinTheTotal)
{
    const std::uint64_t most = impl::CrashDataSender::c_MaxFileBytes;
    ASSERT_EQ(impl::CrashDataSender::c_MaxTotalBytes, 4 * most);
    for (const char * name : {"zyn1-debug.log", "sound-debug.log"}) {
        ASSERT_EQ(::truncate((logs + "/" + name).c_str(), most), 0);
    }
    for (const char * name : {"HighScores.dat", "Settings.dat"}) {
        ASSERT_EQ(::truncate((playerFolder + "/" + name).c_str(), most), 0);
    }
    test::WriteFileBytes(playerFolder + "/Zeta.dat", "zeta");
    std::vector<std::pair<std::string, std::uint64_t>> listed;
    impl::CrashDataSender::ForEachCrashFile(
        [&](const impl::ConfinedFolderPosix &, const std::string & name, std::uint64_t size) {
            listed.emplace_back(name, size);
        });
    const std::uint64_t gameState = std::string("data of GameState.dat").size();
    EXPECT_THAT(listed, ElementsAre(Pair("sound-debug.log", most), Pair("zyn1-debug.log", most),
                            Pair("GameState.dat", gameState), Pair("HighScores.dat", most), Pair("Zeta.dat", 4u)));
    EXPECT_TRUE(Logged("Crash data file left out for its size: " + playerFolder + "/Settings.dat"));
}

// Only the exact body "SUCCESS" with status 200 is a success.
TEST_F(CrashHandlingScreenTest, OnlyTheReplySuccessShowsTheSuccessPanel)
{
    RemoveObject("Upload");
    const std::pair<const char *, std::string> cases[] = {
        {"body=SUCCESS", "Success"},
        {"body=success", "Server error: success"},
        {"body=SUCCESS!", "Server error: SUCCESS!"},
        {"body=", "Server error: "},
        {"status=404", "Server send invalid response. Code: 404. URL: " + server.Url("status=404") + "."},
    };
    for (const auto & [query, outcome] : cases) {
        Configure(server.Url(query));
        const RefCounterPtr<CrashHandlingScreen> screen = MakeScreen();
        EXPECT_EQ(RunToOutcome(*screen), outcome) << query;
    }
}

// Escape while the server takes its time drops the transfer and ends the loop with cancel.
TEST_F(CrashHandlingScreenTest, EscapeDuringASlowReplyAbortsTheUpload)
{
    RemoveObject("Upload");
    Configure(server.Url("delay=30"));
    const RefCounterPtr<CrashHandlingScreen> screen = MakeScreen();
    Run(*screen, [&](Screen & each) {
        if (&each == screen.Get() && server.RequestCount() == 1) {
            Press(e_Key::Escape);
        }
    });
    EXPECT_EQ(screen->GetModalResult(), e_ModalResult::Cancel);
    EXPECT_EQ(screen->GetModalResult().GetName(), "");
    EXPECT_FALSE(screen->IsUploading());
    EXPECT_TRUE(Logged("Crash log transition aborted."));
}

TEST_F(CrashHandlingScreenTest, AServerThatNeverAnswersEndsInATimeout)
{
    RemoveObject("Upload");
    const test::ScopedHttpStall stall(1);
    Configure(server.Url("silent=1"));
    const RefCounterPtr<CrashHandlingScreen> screen = MakeScreen();
    // libcurl judges the speed over its last few seconds: the upload fails some seconds after
    // the stall time, seven alone, and far longer on a crowded machine's frames.
    EXPECT_EQ(RunToOutcome(*screen, 300),
        "Error performing curl_multi_perform(). Error: " + CurlText(CURLE_OPERATION_TIMEDOUT));
}

// With no server listening, the Fail panel shows the connection error; each fallback button
// is grey while its setting is empty.
TEST_F(CrashHandlingScreenTest, WithoutAServerTheFailPanelShowsWhy)
{
    RemoveObject("Upload");
    const std::string url = UnusedUrl();
    for (const bool fallbacks : {false, true}) {
        const std::string manualUrl = fallbacks ? "http://example.org/upload" : "";
        const std::string sendTo = fallbacks ? "crash@example.org" : "";
        Configure(url, manualUrl, sendTo);
        const RefCounterPtr<CrashHandlingScreen> screen = MakeScreen();
        EXPECT_EQ(RunToOutcome(*screen), "Error performing curl_multi_perform(). Error: " + CurlText(CURLE_COULDNT_CONNECT));
        EXPECT_TRUE(Logged("Crash log start uploading. URL: " + url));
        EXPECT_EQ(Object<TButton>(*screen, "Fail", "UseWeb")->IsGrayed(), !fallbacks);
        EXPECT_EQ(Object<TButton>(*screen, "Fail", "SendMail")->IsGrayed(), !fallbacks);
    }
}

// The fallbacks of the Fail panel: the page opens in the desktop's handler, and the mail
// program gets every log and player file once.
TEST_F(CrashHandlingScreenTest, TheFallbacksOpenThePageAndMailTheFiles)
{
    test::RecordingPrograms programs;
    programs.Add("xdg-open");
    programs.Add("xdg-email");
    Configure(UnusedUrl(), "http://example.org/upload?game=1", "crash@example.org");
    const RefCounterPtr<CrashHandlingScreen> screen = StartByHand();
    Click(*screen, "Wait", "Upload");
    const auto deadline = test::HangGuardDeadline(30);
    while (Shown(*screen) != std::vector<std::string>{"Fail"} && std::chrono::steady_clock::now() < deadline) {
        screen->CalcScene();
    }
    Click(*screen, "Fail", "UseWeb");
    EXPECT_THAT(programs.Arguments("xdg-open"), ElementsAre("http://example.org/upload?game=1"));
    EXPECT_TRUE(Logged("Crash log uploaded manually. URL: http://example.org/upload?game=1"));
    const test::TempFolder temporary;
    const test::ScopedEnvironment temporaryVariable("TMPDIR", temporary.Path().c_str());
    Click(*screen, "Fail", "SendMail");
    std::vector<std::string> arguments = programs.Arguments("xdg-email");
    ASSERT_EQ(arguments.size(), 13u);
    EXPECT_THAT(std::vector<std::string>(arguments.begin(), arguments.begin() + 2), ElementsAre("--subject", "Game crash log"));
    EXPECT_EQ(arguments.back(), "crash@example.org");
    std::vector<std::string> attached;
    for (std::size_t i = 2; i + 1 < arguments.size(); i += 2) {
        EXPECT_EQ(arguments[i], "--attach");
        EXPECT_EQ(arguments[i + 1].rfind(temporary.Path() + "/", 0), 0u) << arguments[i + 1];
        const std::string & path = arguments[i + 1];
        attached.push_back(path.substr(path.rfind('/') + 1) + " " + test::ReadFileBytes(path));
    }
    EXPECT_THAT(attached, ElementsAre("sound-debug.log log of sound-debug.log", "zyn1-debug.log log of zyn1-debug.log",
                              "GameState.dat data of GameState.dat", "HighScores.dat data of HighScores.dat",
                              "Settings.dat data of Settings.dat"));
    EXPECT_TRUE(Logged("Crash log sent by mail. Address: crash@example.org"));
}

// The mail program opens its attachments by path when it likes: it gets copies, in a folder
// of the game's own that only its user may enter, of what was read through the checked
// folders. Swapping the log and player folders for links to files of the same names outside,
// after the check and before the mail program reads, sends nothing from outside. The next
// mail takes the copies of the one before away.
TEST_F(CrashHandlingScreenTest, TheMailProgramGetsCopiesOfWhatWasChecked)
{
    const test::TempFolder programs;
    const test::TempFolder temporary;
    const test::TempFolder outside;
    for (const char * name : {"zyn1-debug.log", "sound-debug.log", "Settings.dat", "GameState.dat", "HighScores.dat"}) {
        for (const char * place : {"logs", "player"}) {
            FileSystem::Instance().CreateFolder(outside / place);
            test::WriteFileBytes(outside / (std::string(place) + "/" + name), "outside");
        }
    }
    // Swaps the folders, unless they are swapped already, then writes down for each attachment
    // the rights of the folder of copies, its name and its content.
    const std::string record = programs / "record.txt";
    const auto swap = [&](const std::string & folder, const std::string & place) {
        const std::string quoted = test::QuoteForShell(folder);
        return "mv " + quoted + " " + quoted + ".checked && ln -s " + test::QuoteForShell(outside / place) + " " + quoted + "\n";
    };
    test::WriteFileBytes(programs / "xdg-email",
        "#!/bin/sh\n"
        "if [ ! -e " + test::QuoteForShell(logs + ".checked") + " ]; then\n" + swap(logs, "logs") + swap(playerFolder, "player") +
        "fi\n"
        "for argument; do\n"
        "  if [ \"$previous\" = --attach ]; then\n"
        "    printf '%s %s %s\\n' \"$(stat -c %a \"$(dirname \"$(dirname \"$argument\")\")\")\" \"$(basename \"$argument\")\" "
        "\"$(cat \"$argument\")\" >>" + test::QuoteForShell(record) + "\n"
        "  fi\n"
        "  previous=$argument\n"
        "done\n");
    ASSERT_EQ(::chmod((programs / "xdg-email").c_str(), 0755), 0);
    const test::ScopedEnvironment path("PATH", (programs.Path() + ":" + std::getenv("PATH")).c_str());
    const test::ScopedEnvironment temporaryVariable("TMPDIR", temporary.Path().c_str());
    Configure(UnusedUrl(), "", "crash@example.org");
    const RefCounterPtr<CrashHandlingScreen> screen = StartByHand();

    screen->SendByMail();
    const std::vector<std::string> checked = {"700 sound-debug.log log of sound-debug.log",
                                              "700 zyn1-debug.log log of zyn1-debug.log",
                                              "700 GameState.dat data of GameState.dat",
                                              "700 HighScores.dat data of HighScores.dat",
                                              "700 Settings.dat data of Settings.dat"};
    EXPECT_EQ(test::TextLines(test::ReadFileBytes(record)), checked);
    const std::vector<std::filesystem::path> first(std::filesystem::directory_iterator(temporary.Path()), {});
    ASSERT_EQ(first.size(), 1u);

    for (const std::string & folder : {logs, playerFolder}) {
        ASSERT_EQ(::unlink(folder.c_str()), 0);
        ASSERT_EQ(::rename((folder + ".checked").c_str(), folder.c_str()), 0);
    }
    FileSystem::Instance().CreateFolder(logs + ".checked");
    std::filesystem::remove(record);
    screen->SendByMail();
    EXPECT_EQ(test::TextLines(test::ReadFileBytes(record)), checked);
    const std::vector<std::filesystem::path> second(std::filesystem::directory_iterator(temporary.Path()), {});
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second.front(), first.front());
}

// A link at the data home is followed, as one above it is: the data home is the folder its
// path leads to. Once the game has resolved it at its start, that folder is what is sent, also
// when the path leads elsewhere later.
TEST_F(CrashHandlingScreenTest, TheDataHomeIsTheFolderResolvedAtTheStart)
{
    const std::string home = ApplicationDataStorage::Instance().GetRootDirectory();
    const std::vector<std::string> all = {logs + "/sound-debug.log", logs + "/zyn1-debug.log",
                                          playerFolder + "/GameState.dat", playerFolder + "/HighScores.dat",
                                          playerFolder + "/Settings.dat"};
    const test::TempFolder elsewhere;
    const std::string moved = elsewhere / "moved";
    ASSERT_EQ(::rename(home.c_str(), moved.c_str()), 0);
    ASSERT_EQ(::symlink(moved.c_str(), home.c_str()), 0);
    EXPECT_EQ(Listed(), all);

    ASSERT_TRUE(test::HoldAsDataHome(home));
    // The path now leads to a copy of the data home whose files hold other bytes.
    const std::string copy = elsewhere / "copy";
    ASSERT_EQ(test::RunCommand("cp -a " + test::QuoteForShell(moved) + " " + test::QuoteForShell(copy) + " && find " +
                               test::QuoteForShell(copy) + " -type f -exec sh -c 'echo other >\"$1\"' sh {} \\;"),
        0);
    ASSERT_EQ(::unlink(home.c_str()), 0);
    ASSERT_EQ(::symlink(copy.c_str(), home.c_str()), 0);
    std::vector<std::string> sent;
    impl::CrashDataSender::ForEachCrashFile(
        [&sent](const impl::ConfinedFolderPosix & folder, const std::string & file, std::uint64_t size) {
            std::vector<unsigned char> bytes;
            folder.ReadFile(file, size, bytes);
            sent.emplace_back(bytes.begin(), bytes.end());
        });
    EXPECT_THAT(sent, ElementsAre("log of sound-debug.log", "log of zyn1-debug.log", "data of GameState.dat",
                          "data of HighScores.dat", "data of Settings.dat"));
    // Back as it was, for the fixture's end.
    ASSERT_EQ(::unlink(home.c_str()), 0);
    ASSERT_EQ(::rename(moved.c_str(), home.c_str()), 0);
}

// Without a mail program the standard error message says so; once it is confirmed, the screen
// is active again and waits in the Wait panel.
TEST_F(CrashHandlingScreenTest, WithoutAMailProgramTheErrorShowsAndTheScreenWaitsAgain)
{
    test::RecordingPrograms programs(false);
    Configure(UnusedUrl(), "", "crash@example.org");
    const RefCounterPtr<CrashHandlingScreen> screen = MakeScreen();
    std::vector<std::string> messages;
    std::vector<std::string> afterMessage;
    bool uploaded = false;
    Run(*screen, [&](Screen & each) {
        if (const MessageScreen * message = dynamic_cast<MessageScreen *>(&each)) {
            if (messages.empty()) {
                messages.push_back(message->GetMessage().message);
            }
            Press(e_Key::Return);
            return;
        }
        if (&each != screen.Get()) {
            return;
        }
        if (!uploaded) {
            uploaded = true;
            Click(*screen, "Wait", "Upload");
        } else if (messages.empty() && Shown(*screen) == std::vector<std::string>{"Fail"}) {
            Click(*screen, "Fail", "SendMail");
        } else if (!messages.empty() && screen->IsActive()) {
            afterMessage = Shown(*screen);
            afterMessage.push_back(Object<TButton>(*screen, "Wait", "Upload")->IsGrayed() ? "grey" : "ready");
            Press(e_Key::Escape);
        }
    });
    EXPECT_THAT(messages, ElementsAre("Mail is not available."));
    EXPECT_THAT(afterMessage, ElementsAre("Wait", "ready"));
}

// The bar runs to and fro inside the track (300 units from x 50) at 65 units a second,
// turning 5 units before either end: its left edge between 55 and 305.
TEST_F(CrashHandlingScreenTest, TheProgressBarMovesBetweenTheMargins)
{
    Configure(server.Url("delay=60&record=0"));
    const RefCounterPtr<CrashHandlingScreen> screen = StartByHand();
    const RefCounterPtr<TImage> done = Object<TImage>(*screen, "Wait", "ProgressDone");
    const RefCounterPtr<TImage> track = Object<TImage>(*screen, "Wait", "ProgressEmpty");
    EXPECT_FALSE(done->IsEnabled());
    Click(*screen, "Wait", "Upload");
    EXPECT_TRUE(done->IsEnabled());
    EXPECT_TRUE(track->IsEnabled());
    auto left = [&] { return done->GetGraphic()->GetPlacementRect(true).left; };
    EXPECT_FLOAT_EQ(left(), 55.0f);
    std::vector<float> lefts{left()};
    for (int frame = 0; frame < 120; ++frame) {
        setup.AdvanceClocks(0.1f);
        screen->CalcScene();
        lefts.push_back(left());
    }
    ASSERT_EQ(Shown(*screen), std::vector<std::string>{"Wait"});
    int turns = 0;
    for (std::size_t i = 1; i < lefts.size(); ++i) {
        EXPECT_GE(lefts[i], 55.0f) << i;
        EXPECT_LE(lefts[i], 305.0f) << i;
        const bool atEnd = lefts[i] == 55.0f || lefts[i] == 305.0f;
        turns += atEnd ? 1 : 0;
        if (!atEnd && lefts[i - 1] != 55.0f && lefts[i - 1] != 305.0f) {
            // Whole units on the screen: 6.5 a frame shows as 6 or 7.
            EXPECT_NEAR(std::fabs(lefts[i] - lefts[i - 1]), 6.5f, 0.5f) << i;
        }
    }
    // 250 units a leg at 65 units a second: three turns in twelve seconds.
    EXPECT_EQ(turns, 3);
}

// Return starts the upload like the Upload button, and not again while it runs; in the Fail
// panel Return waits again, with the failed upload dropped; in the Success panel it closes.
TEST_F(CrashHandlingScreenTest, ReturnFollowsThePanels)
{
    const std::string url = UnusedUrl();
    Configure(url);
    const RefCounterPtr<CrashHandlingScreen> screen = StartByHand();
    EXPECT_FALSE(screen->IsUploading());
    EXPECT_FALSE(Object<TButton>(*screen, "Wait", "Upload")->IsGrayed());
    Press(e_Key::Return);
    EXPECT_TRUE(screen->IsUploading());
    EXPECT_TRUE(Object<TButton>(*screen, "Wait", "Upload")->IsGrayed());
    Press(e_Key::Return);
    EXPECT_EQ(TimesLogged("Crash log start uploading. URL: " + url), 1);
    const auto deadline = test::HangGuardDeadline(30);
    while (Shown(*screen) != std::vector<std::string>{"Fail"} && std::chrono::steady_clock::now() < deadline) {
        screen->CalcScene();
    }
    Press(e_Key::Return);
    EXPECT_EQ(Shown(*screen), std::vector<std::string>{"Wait"});
    EXPECT_FALSE(screen->IsUploading());
    screen->CalcScene();
    EXPECT_EQ(Shown(*screen), std::vector<std::string>{"Wait"});
    // A failed upload was not in progress when it was dropped.
    EXPECT_FALSE(Logged("Crash log transition aborted."));

    Configure(server.Url());
    Click(*screen, "Wait", "Upload");
    while (Shown(*screen) != std::vector<std::string>{"Success"} && std::chrono::steady_clock::now() < deadline) {
        screen->CalcScene();
    }
    EXPECT_TRUE(screen->IsScreenLoopRunning());
    Press(e_Key::Return);
    EXPECT_FALSE(screen->IsScreenLoopRunning());
    EXPECT_EQ(screen->GetModalResult(), e_ModalResult::Cancel);
}

// Without an Upload button the upload starts at activation. The Fail panel's TryAgain starts
// it again, its Cancel closes with cancel, as do the Success panel's OK and a click outside
// the screen; other buttons do nothing.
TEST_F(CrashHandlingScreenTest, TheButtonsOfThePanels)
{
    RemoveObject("Upload");
    Configure(UnusedUrl());
    const RefCounterPtr<CrashHandlingScreen> screen = StartByHand();
    EXPECT_TRUE(screen->IsUploading());
    Click(*screen, "Wait", "Gone");
    EXPECT_TRUE(screen->IsScreenLoopRunning());
    const auto deadline = test::HangGuardDeadline(30);
    auto waitFor = [&](const char * panel) {
        while (Shown(*screen) != std::vector<std::string>{panel} && std::chrono::steady_clock::now() < deadline) {
            screen->CalcScene();
        }
        EXPECT_EQ(Shown(*screen), std::vector<std::string>{panel});
    };
    waitFor("Fail");
    Configure(server.Url());
    Click(*screen, "Fail", "TryAgain");
    waitFor("Success");
    Click(*screen, "Success", "OK");
    EXPECT_FALSE(screen->IsScreenLoopRunning());
    EXPECT_EQ(screen->GetModalResult(), e_ModalResult::Cancel);

    screen->InitScreenLoop(false);
    screen->HandleOutsideMouseClick(MouseInputButtonEvent(e_MouseButton::Left, MouseHitTestInfo(PointT<int>(0, 0))));
    EXPECT_FALSE(screen->IsScreenLoopRunning());
}

// Each object that the screen needs is required, also through ShowCrashHandlingScreen.
TEST_F(CrashHandlingScreenTest, TheRequiredObjectsMustBeDescribed)
{
    for (const char * name : {"Wait", "Fail", "Success", "ProgressDone", "Reason", "UseWeb", "SendMail"}) {
        RemoveObject(name);
        const std::string thrown = test::ThrownMessage([&] { ShowCrashHandlingScreen(*manager); });
        EXPECT_THAT(thrown,
            StartsWith(std::string("T-object was not found: check the object name and type. ObjectName = ") + name))
            << name;
        game.Edit("xml/framework.xml", "<Gone>", std::string("<") + name + ">");
        game.Edit("xml/framework.xml", "</Gone>", std::string("</") + name + ">");
    }
}

// With "CrashHandling/Enable" false or absent nothing is built, not even from a broken
// description; with it true the screen runs as the main screen.
TEST_F(CrashHandlingScreenTest, ShowCrashHandlingScreenRunsOnlyWhenEnabled)
{
    RemoveObject("Wait");
    for (const char * enable : {"false", "", "no"}) {
        Configure(server.Url(), "", "", enable);
        EXPECT_EQ(test::ThrownMessage([&] { ShowCrashHandlingScreen(*manager); }), "(nothing thrown)") << enable;
        ScreenRefCounterPtr<Screen> main;
        EXPECT_FALSE(manager->GetMainScreen(main)) << enable;
    }
    game.Edit("xml/framework.xml", "<Gone>", "<Wait>");
    game.Edit("xml/framework.xml", "</Gone>", "</Wait>");
    Configure(server.Url());
    // With the game loop stopped the screen's loop ends after one calculation.
    setup.context->QuitGameLoop();
    ShowCrashHandlingScreen(*manager);
    ScreenRefCounterPtr<Screen> main;
    ASSERT_TRUE(manager->GetMainScreen(main));
    const CrashHandlingScreen * screen = dynamic_cast<CrashHandlingScreen *>(main.Get());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsActive());
    EXPECT_EQ(Shown(*screen), std::vector<std::string>{"Wait"});
}

} // namespace
} // namespace zyn
