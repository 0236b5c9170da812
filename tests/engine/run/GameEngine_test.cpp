/*
 * Tests the engine's exit-page browsing and how it handles a second running instance, by calling
 * GameEngine's static functions with a recording FileOpen registered. RecordingFileOpen registers
 * itself as the FileOpen instance while it lives, so every address the engine opens goes into its
 * opened list instead of reaching the desktop. Its fail flag makes opening throw, which exercises
 * the engine's error record. Each test writes its own framework.xml through GameDataFolder. The
 * second-instance test also installs an instance activator on RuntimeEnvironment and clears it
 * again before checking anything.
 */
#include "engine/run/GameEngine.h"
#include "engine/run/GameEngineCore.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/shell/FileOpen.h"

#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ScopedDataLocation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RecordingFileOpen : public FileOpen {
public:
    // Registers in the constructor and clears in the destructor, so the engine sees this opener
    // only while the object lives; each test keeps one alive at a time.
    RecordingFileOpen() { FileOpen::SetInstance(this); }
    ~RecordingFileOpen() override { FileOpen::SetInstance(nullptr); }

    // Web addresses go through OpenFile, so they are recorded in opened and are subject to the
    // fail flag in the same way.
    void OpenURL(const std::string & target, Window * owner) override { OpenFile(target, owner); }
    void ExploreFolder(const std::string & path, Window *) override { explored.push_back(path); }
    void OpenFile(const std::string & pathOrUrl, Window *) override
    {
        // Throws before recording, so a failing open leaves opened unchanged; the error-record
        // test expects this exact message after "Error:".
        if (fail) {
            throw Exception("There was not enough memory to complete the operation.");
        }
        opened.push_back(pathOrUrl);
    }

    std::vector<std::string> explored;
    std::vector<std::string> opened;
    bool fail = false;
};

// Built from the application directory, where a survey.txt overrides the setting.
std::string SurveyPath()
{
    return FileSystem::Instance().GetDirectoryFinder().GetApplicationDirectory() + "/survey.txt";
}

// The exit page opens only for web addresses, trimmed and without a byte-order mark;
// "survey.txt" beside the program takes precedence over the setting.
TEST(GameEngineTest, TheExitPageOpensOnlyForWebAddresses)
{
    struct Case {
        const char * setting;
        const char * survey;
        std::vector<std::string> opened;
    };
    // Each case pairs a GameExitVisitURL setting with optional survey.txt contents and the
    // addresses expected to open. Surrounding whitespace is trimmed, and a file URL, a bare
    // program name or an empty setting opens nothing. Survey text wins unless it is only
    // whitespace, in which case the setting is used.
    const Case cases[] = {
        {"http://a.example/x", nullptr, {"http://a.example/x"}},
        {"  https://b.example \n", nullptr, {"https://b.example"}},
        {"file:///etc/passwd", nullptr, {}},
        {"calc.exe", nullptr, {}},
        {"", nullptr, {}},
        {"http://setting.example", "\xEF\xBB\xBFhttp://survey.example\r\n", {"http://survey.example"}},
        {"http://setting.example", " \n", {"http://setting.example"}},
    };
    for (const Case & c : cases) {
        // Made inside the loop so each case writes its own framework.xml.
        test::GameDataFolder data;
        data.Write("xml/framework.xml",
            std::string("<framework><URLs><GameExitVisitURL>") + c.setting + "</GameExitVisitURL></URLs></framework>");
        if (c.survey) {
            std::ofstream(SurveyPath(), std::ios::binary) << c.survey;
        }
        RecordingFileOpen opener;
        GameEngine::BrowseUrlOnExit(e_FunctionExitResult::Success);
        // Removed right after the call, so the next case, which may have no survey, does not see
        // this one's file.
        std::remove(SurveyPath().c_str());
        EXPECT_EQ(opener.opened, c.opened) << c.setting;
    }
}

TEST(GameEngineTest, TheExitPageIsLoggedAndAFailureIsAnErrorRecord)
{
    test::GameDataFolder data;
    data.Write("xml/framework.xml", "<framework><URLs><GameExitVisitURL>http://a.example</GameExitVisitURL></URLs></framework>");
    RecordingFileOpen opener;
    {
        test::LogCapture log;
        GameEngine::BrowseUrlOnExit(e_FunctionExitResult::Success);
        EXPECT_THAT(log.Records(), ElementsAre(std::make_pair(e_LogRecord::Info,
                                                   std::string("Browsing URL on game exit: \"http://a.example\"")),
                                       std::make_pair(e_LogRecord::Info, std::string("URL browsed successfully."))));
    }
    // With fail set, the open throws; the Failed exit result still leads to browsing, because the
    // error record must appear.
    opener.fail = true;
    test::LogCapture log;
    GameEngine::BrowseUrlOnExit(e_FunctionExitResult::Failed);
    // Exactly one error record, and it is the last one, carrying the exception's message after
    // "Error:".
    ASSERT_EQ(log.Count(e_LogRecord::Error), 1u);
    EXPECT_EQ(log.Records().back().second,
        "Error browsing URL on game exit. Error:There was not enough memory to complete the operation.");
}

// A second start finds the other instance, initialises nothing, runs no game and opens no
// exit page.
TEST(GameEngineTest, ASecondInstanceRunsNothing)
{
    test::ScopedDataLocation location{false};
    test::GameDataFolder data;
    data.Write("xml/framework.xml", "<framework><URLs><GameExitVisitURL>http://a.example</GameExitVisitURL></URLs></framework>");
    class NoGame : public GameFactory {
    public:
        Game * CreateGame(ScreenManager &) override
        {
            ++created;
            return nullptr;
        }
        int created = 0;
    } factory;
    RecordingFileOpen opener;
    std::vector<std::string> asked;
    // Returning true tells RunGame that another instance was found, so it must stop before
    // creating any game; the data home it was asked about is kept for the check below.
    RuntimeEnvironment::SetOtherInstanceActivator([&asked](const std::string & dataHome) {
        asked.push_back(dataHome);
        return true;
    });
    const e_FunctionExitResult result = GameEngine::RunGame(factory, 1, 2, 3);
    // Cleared right after the run, so later tests start with no activator.
    RuntimeEnvironment::SetOtherInstanceActivator(nullptr);
    // The instance is the data home's: the one the game would have kept its players in.
    EXPECT_THAT(asked, ElementsAre(GameEngineCore::GetGameDataLocation()));
    EXPECT_EQ(result, e_FunctionExitResult::Success);
    EXPECT_EQ(factory.created, 0);
    EXPECT_THAT(opener.opened, IsEmpty());
    // The version given to RunGame (1, 2, 3) is stored even though nothing ran; 1*100 + 2*10 + 3 =
    // 123 checks all three parts in one comparison.
    int major = 0, minor = 0, build = 0;
    GameEngine::GetGameVersion(major, minor, build);
    EXPECT_EQ(major * 100 + minor * 10 + build, 123);
}

} // namespace
} // namespace zyn
