// The analytics logger over the real libvelmometrics.so, which the build puts beside the tests.
#include "engine/services/DeskmetricsLogger.h"

#include "engine/resources/ResourceLoader.h"

#include "support/GameDataFolder.h"
#include "support/MetricsJournalCalls.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
