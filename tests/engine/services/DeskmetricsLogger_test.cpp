// The analytics logger over the real libvelmometrics.so, which the build puts beside the tests.
#include "engine/services/DeskmetricsLogger.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/ScriptLogShare.h"

#include "support/GameDataFolder.h"
#include "support/MetricsJournalCalls.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;

class DeskmetricsLoggerTest : public ::testing::Test {
protected:
    void WriteSettings(const std::string & deskmetrics)
    {
        data.Write("xml/framework.xml", "<framework><Deskmetrics>" + deskmetrics + "</Deskmetrics></framework>");
        ResourceLoader::Instance().ClearCache();
    }

    std::vector<std::string> Journal(const std::string & appId) const
    {
        return test::MetricsJournalCalls(state / ("velmometrics/" + appId + ".log"));
    }

    test::GameDataFolder data;
    test::TempFolder state;
    test::ScopedEnvironment stateHome{"XDG_STATE_HOME", state.Path().c_str()};
    test::ScopedEnvironment noUpload{"VELMO_METRICS_URL", nullptr};
};

TEST_F(DeskmetricsLoggerTest, ATrackingSessionIsJournalledFromStartToStop)
{
    WriteSettings("<Enabled>true</Enabled><AppID>demo</AppID>");
    ASSERT_TRUE(impl::DeskmetricsLogger::IsEnabled());
    {
        const RefCounterPtr<impl::DeskmetricsLogger> logger(new impl::DeskmetricsLogger(1, 0, 30));
        EXPECT_TRUE(logger->IsLogging());
        logger->LogEvent("Review later");
        logger->LogEvent("Menu navigate", {});
        logger->LogEvent("LevelStart", {"3"});
        logger->LogEvent("Two", {"a", "b"});
        logger->LogEvent("Three", {"a", "b", "c"});
        logger->LogEvent("Tab\there", {"line\nbreak \xC3\xA9 \xF0\x9F\x98\x80"});
    }
    EXPECT_THAT(Journal("demo"),
        ElementsAre("Start\tdemo\t1.0.30", "TrackEvent\tevent\tReview later", "TrackEvent\tevent\tMenu navigate",
            "TrackEvent\tLevelStart\t3", "TrackEventValue\tTwo\ta\tb", "TrackEventValue\tThree\ta\tb",
            "TrackEvent\tTab\\there\tline\\nbreak \xC3\xA9 \xF0\x9F\x98\x80", "SendData", "Stop"));
}

TEST_F(DeskmetricsLoggerTest, AGivenVersionOrTemplateNamesTheVersion)
{
    const std::pair<const char *, const char *> cases[] = {
        {"<Version>2.5</Version><VersionTemplate>x</VersionTemplate>", "2.5"},
        {"<VersionTemplate>v{GameMajor}-{GameBuild}</VersionTemplate>", "v1-30"},
    };
    for (const auto & [settings, version] : cases) {
        WriteSettings(std::string("<Enabled>true</Enabled><AppID>ver</AppID>") + settings);
        RefCounterPtr<impl::DeskmetricsLogger>(new impl::DeskmetricsLogger(1, 0, 30));
        EXPECT_EQ(Journal("ver").front(), std::string("Start\tver\t") + version);
        unlink((state / "velmometrics/ver.log").c_str());
    }
}

TEST_F(DeskmetricsLoggerTest, WithoutAnApplicationIdentifierNothingIsTracked)
{
    WriteSettings("<Enabled>true</Enabled><AppID></AppID>");
    {
        const RefCounterPtr<impl::DeskmetricsLogger> logger(new impl::DeskmetricsLogger(1, 0, 30));
        EXPECT_FALSE(logger->IsLogging());
        logger->LogEvent("LevelStart", {"3"});
    }
    EXPECT_NE(access((state / "velmometrics").c_str(), F_OK), 0);
}

// The identifier names the journal, but never a path: letters that could lead out of the
// journal folder or hide the file become "_".
TEST_F(DeskmetricsLoggerTest, TheIdentifierNamesAJournalInsideItsFolder)
{
    const std::pair<const char *, const char *> cases[] = {
        {"../../escaped", "_.._.._escaped"}, {".hidden", "_.hidden"}, {"a/b c", "a_b_c"}};
    for (const auto & [appId, file] : cases) {
        WriteSettings(std::string("<Enabled>true</Enabled><AppID>") + appId + "</AppID>");
        RefCounterPtr<impl::DeskmetricsLogger>(new impl::DeskmetricsLogger(1, 0, 30));
        const std::vector<std::string> calls = Journal(file);
        ASSERT_FALSE(calls.empty()) << appId;
        EXPECT_EQ(calls.front(), std::string("Start\t") + appId + "\t1.0.30");
    }
    std::set<std::string> files;
    for (const auto & entry : std::filesystem::directory_iterator(state / "velmometrics")) {
        files.insert(entry.path().filename());
    }
    EXPECT_THAT(files, ElementsAre("_.._.._escaped.log", "_.hidden.log", "a_b_c.log"));
}

// The journal is a log that a level's scripts reach through LogEvent and the game's reports:
// what they cause there names the level in a field of its own, after the event's unchanged
// category, name and value, and passes their log share. What the game logs of its own, also
// while a script waits, stays as it was.
TEST_F(DeskmetricsLoggerTest, EventsThatScriptsCauseNameTheirLevelAndPassTheirShare)
{
    WriteSettings("<Enabled>true</Enabled><AppID>levels</AppID>");
    ApplicationStatistics::SetLogger(new impl::DeskmetricsLogger(1, 0, 30));
    // A level of its own, whose share no other test has spent.
    const std::string level = "levels.xml: mill/JournalLevel";
    const std::string quarter(ScriptLogShare::c_BytesPerMinute / 4, 'q');
    ApplicationStatistics::LogEvent("Game over");
    {
        const ScriptLogShare::Cause cause(level);
        ApplicationStatistics::LogEvent("started");
        ApplicationStatistics::LogEvent("LevelStart", {"3"});
        ApplicationStatistics::LogEvent("Two", {"a", "b"});
        {
            const ScriptLogShare::GameTurn turn;
            ApplicationStatistics::LogEvent("Menu navigate", {"Map"});
        }
        for (int i = 0; i < 6; ++i) {
            ApplicationStatistics::LogEvent("big", {quarter});
        }
    }
    ApplicationStatistics::LogEvent("LevelFinished", {"3"});
    ApplicationStatistics::SetLogger(nullptr);
    ScriptLogShare::Flush();

    std::vector<std::string> calls = Journal("levels");
    const std::string bigCall = "TrackEvent\tbig\t" + quarter + "\tlevel=" + level;
    // Each event spends its bytes twice, in the journal and in the engine log's line of it, so
    // two of the six fit in the share.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), bigCall), 2);
    calls.erase(std::remove(calls.begin(), calls.end(), bigCall), calls.end());
    EXPECT_THAT(calls, ElementsAre("Start\tlevels\t1.0.30", "TrackEvent\tevent\tGame over",
                                   "TrackEvent\tevent\tstarted\tlevel=" + level,
                                   "TrackEvent\tLevelStart\t3\tlevel=" + level,
                                   "TrackEventValue\tTwo\ta\tb\tlevel=" + level, "TrackEvent\tMenu navigate\tMap",
                                   "TrackEvent\tLevelFinished\t3", "SendData", "Stop"));
}

// Logging is switched off by the setting at once, even while tracking runs.
TEST_F(DeskmetricsLoggerTest, IsLoggingFollowsTheSetting)
{
    WriteSettings("<AppID>off</AppID>");
    EXPECT_FALSE(impl::DeskmetricsLogger::IsEnabled());
    const RefCounterPtr<impl::DeskmetricsLogger> logger(new impl::DeskmetricsLogger(1, 0, 30));
    EXPECT_FALSE(logger->IsLogging());
    EXPECT_THAT(Journal("off"), ElementsAre("Start\toff\t1.0.30"));
}

} // namespace
} // namespace zyn
