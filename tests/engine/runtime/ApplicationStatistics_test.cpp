/*
 * Tests the static statistics entry point with a logger that records each event as one string.
 * With no logger installed, events reach the engine log as Info records. An installed logger gets
 * each event in its list or no-list form, and IsLogging follows that logger's flag. The default
 * game reporting turns each game event into a named event with its parameter, and a reporting
 * installed in its place is what GetGameReporting returns. Each test gets its own data location
 * and a capture of the engine log from the fixture.
 */
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/GameReportingDefault.h"

#include "support/LogCapture.h"
#include "support/ScopedDataLocation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Writes each event it gets as "name|parameter|parameter".
class RecordingLogger : public StatisticsLogger {
public:
    // Joins the name and each parameter with "|", so ("LevelStart", {"3"}) gives "LevelStart|3"
    // and an empty list gives the bare name.
    void LogEvent(const std::string & name, const std::vector<std::string> & parameters) override
    {
        std::string line = name;
        for (const std::string & parameter : parameters) {
            line += "|" + parameter;
        }
        events.push_back(line);
    }
    // The no-list overload is marked " (no list)" so a test can tell which overload was called,
    // e.g. "Game over (no list)".
    void LogEvent(const std::string & name) override { events.push_back(name + " (no list)"); }
    bool IsLogging() const override { return logging; }

    std::vector<std::string> events;
    // Tests flip this to check that IsLogging asks the installed logger rather than a stored
    // answer.
    bool logging = true;
};

class ApplicationStatisticsTest : public ::testing::Test {
protected:
    test::ScopedDataLocation location{false};
    // Collects engine log records as (level, text) pairs, which the tests match with Pair.
    test::LogCapture log;
};

TEST_F(ApplicationStatisticsTest, WithoutALoggerEventsOnlyReachTheEngineLog)
{
    EXPECT_FALSE(ApplicationStatistics::IsLogging());
    ApplicationStatistics::LogEvent("LevelStart", {"3"});
    ApplicationStatistics::LogEvent("Three", {"a", "b", "c"});
    ApplicationStatistics::LogEvent("Game over");
    // In the list form the parameters are joined with commas; the no-list form has no "with
    // parameters" part at all.
    EXPECT_THAT(log.Records(),
        ElementsAre(Pair(e_LogRecord::Info, "LogEvent: 'LevelStart' with parameters: 3"),
            Pair(e_LogRecord::Info, "LogEvent: 'Three' with parameters: a,b,c"),
            Pair(e_LogRecord::Info, "LogEvent: 'Game over'")));
}

TEST_F(ApplicationStatisticsTest, AnInstalledLoggerGetsEachEventInItsFormAndCanBeRemoved)
{
    const RefCounterPtr<RecordingLogger> logger(new RecordingLogger());
    ApplicationStatistics::SetLogger(logger);
    ApplicationStatistics::LogEvent("Menu navigate", {"Play"});
    ApplicationStatistics::LogEvent("Review later");
    // IsLogging is asked of the logger each time, so clearing its flag below changes the very next
    // answer.
    EXPECT_TRUE(ApplicationStatistics::IsLogging());
    logger->logging = false;
    EXPECT_FALSE(ApplicationStatistics::IsLogging());
    ApplicationStatistics::SetLogger(nullptr);
    ApplicationStatistics::LogEvent("After");
    EXPECT_THAT(logger->events, ElementsAre("Menu navigate|Play", "Review later (no list)"));
    // Three records for three LogEvent calls: the engine log gets every event whether or not a
    // logger is installed, and "After" reaches only the engine log.
    EXPECT_EQ(log.Records().size(), 3u);
}

TEST_F(ApplicationStatisticsTest, TheDefaultGameReportingNamesEveryGameEvent)
{
    const RefCounterPtr<RecordingLogger> logger(new RecordingLogger());
    ApplicationStatistics::SetLogger(logger);
    GameReporting & reporting = ApplicationStatistics::GetGameReporting();
    // Each call returns the same object, and with nothing installed it is a GameReportingDefault.
    EXPECT_EQ(&reporting, &ApplicationStatistics::GetGameReporting());
    EXPECT_NE(dynamic_cast<GameReportingDefault *>(&reporting), nullptr);
    reporting.LogMainMenuShown();
    reporting.LogRateMainMenuCanceled();
    reporting.LogOptionsShown();
    reporting.LogLevelStart("L1");
    reporting.LogLevelFinished("L1");
    reporting.LogMiniGameStart("Puzzle");
    reporting.LogMiniGameSkipped("Puzzle");
    reporting.LogMiniGameFinished("Puzzle");
    reporting.LogAchievementEarned("Poet");
    reporting.LogTellAFriendTapped();
    reporting.LogGameCompleted("100");
    reporting.LogMenuNavigate("Credits");
    // Shown menus and the tell-a-friend tap come out as "Menu navigate" with a target, and each
    // name is compared byte for byte with what the default sends.
    EXPECT_THAT(logger->events,
        ElementsAre("Menu navigate|MainMenu", "RateMainMenuCanceled (no list)", "Menu navigate|Settings",
            "LevelStart|L1", "LevelFinished|L1", "MiniGameStart(|Puzzle", "MiniGameSkipped(|Puzzle",
            "MiniGameFinished(|Puzzle", "AchievementEarned|Poet", "Menu navigate|TellAFriend", "Game completed|100",
            "Menu navigate|Credits"));
}

// A game that reports navigation its own way also changes the three events made of it.
TEST_F(ApplicationStatisticsTest, AnInstalledGameReportingReplacesTheDefaultWithItsNavigation)
{
    class OwnNavigation : public GameReportingDefault {
    public:
        // Only navigation is overridden, so the other events are still built by the default and
        // reach this method.
        void LogMenuNavigate(const std::string & target) override { targets.push_back(target); }
        std::vector<std::string> targets;
    };
    const RefCounterPtr<OwnNavigation> own(new OwnNavigation());
    ApplicationStatistics::SetGameReporting(own);
    GameReporting & reporting = ApplicationStatistics::GetGameReporting();
    EXPECT_EQ(&reporting, own.Get());
    reporting.LogMainMenuShown();
    reporting.LogOptionsShown();
    reporting.LogTellAFriendTapped();
    EXPECT_THAT(own->targets, ElementsAre("MainMenu", "Settings", "TellAFriend"));
    // The overriding LogMenuNavigate calls no LogEvent, so none of the three events reaches the
    // engine log.
    EXPECT_TRUE(log.Records().empty());
}

} // namespace
} // namespace zyn
