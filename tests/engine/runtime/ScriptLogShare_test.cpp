#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/ScriptLogShare.h"

#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// The shares' clock stands still until a test moves it; each test begins minutes after the
// last, so that no share carries over.
class ScriptLogShareTest : public ::testing::Test {
protected:
    ScriptLogShareTest()
    {
        s_Now += std::chrono::hours(1);
        impl::SetScriptLogClock([] { return s_Now; });
    }
    ~ScriptLogShareTest() override
    {
        ScriptLogShare::Flush();
        impl::SetScriptLogClock(nullptr);
    }

    static void Pass(std::chrono::seconds seconds) { s_Now += seconds; }

    static ScriptLogShare::Clock::time_point s_Now;
    // A record of a quarter of the share.
    const std::string m_Quarter = std::string(ScriptLogShare::c_BytesPerMinute / 4, 'q');
};

ScriptLogShare::Clock::time_point ScriptLogShareTest::s_Now = ScriptLogShare::Clock::now();

std::string Dropped(int records, std::size_t bytes, const std::string & level)
{
    return std::to_string(records) + " log records (" + std::to_string(bytes) + " bytes) of the scripts of " + level +
           " dropped: they passed their share of " + std::to_string(ScriptLogShare::c_BytesPerMinute) +
           " bytes a minute.";
}

// Past the share the rest of the minute goes, told of in one line when the level next logs in
// a later minute; another level keeps its own share meanwhile.
TEST_F(ScriptLogShareTest, EachLevelHasItsShareAMinuteAndOneLineTellsWhatWent)
{
    test::LogCapture log;
    {
        const ScriptLogShare::Cause cause("mill/Intro");
        for (int i = 0; i < 6; ++i) {
            WriteFrameworkRecord(e_LogRecord::Info, m_Quarter);
        }
        WriteFrameworkRecord(e_LogRecord::Error, "x");
        const ScriptLogShare::Cause other("mill/Second");
        WriteFrameworkRecord(e_LogRecord::Info, "other level");
    }
    EXPECT_EQ(log.Records().size(), 5u);
    Pass(std::chrono::seconds(59));
    {
        const ScriptLogShare::Cause cause("mill/Intro");
        WriteFrameworkRecord(e_LogRecord::Info, "still the same minute");
        Pass(std::chrono::seconds(1));
        WriteFrameworkRecord(e_LogRecord::Info, "the next minute");
    }
    ASSERT_EQ(log.Records().size(), 7u);
    const std::vector<std::pair<e_LogRecord, std::string>> last(log.Records().begin() + 4, log.Records().end());
    EXPECT_THAT(last, ElementsAre(Pair(e_LogRecord::Info, "other level"),
                                  Pair(e_LogRecord::Warning, Dropped(4, 2 * m_Quarter.size() + 1 + 21, "mill/Intro")),
                                  Pair(e_LogRecord::Info, "the next minute")));
}

// What is written without a cause, or on another thread while a script runs, is the engine's
// and never counted; the inner cause is charged while it lives; Flush tells what went.
TEST_F(ScriptLogShareTest, OnlyWhatTheScriptsCauseCountsAndFlushTellsTheRest)
{
    test::LogCapture log;
    {
        const ScriptLogShare::Cause outer("a/One");
        {
            const ScriptLogShare::Cause inner("b/Two");
            for (int i = 0; i < 5; ++i) {
                WriteFrameworkRecord(e_LogRecord::Info, m_Quarter);
            }
        }
        WriteFrameworkRecord(e_LogRecord::Info, m_Quarter);
        std::thread([] { WriteFrameworkRecord(e_LogRecord::Info, "engine thread"); }).join();
        EXPECT_FALSE(ScriptLogShare::Admit(ScriptLogShare::c_BytesPerMinute + 1));
    }
    for (int i = 0; i < 10; ++i) {
        WriteFrameworkRecord(e_LogRecord::Info, m_Quarter);
    }
    EXPECT_EQ(log.Records().size(), 4u + 1u + 1u + 10u);
    ScriptLogShare::Flush();
    EXPECT_EQ(log.Records().back(), std::make_pair(e_LogRecord::Warning, Dropped(1, m_Quarter.size(), "b/Two")));
    ScriptLogShare::Flush();
    EXPECT_EQ(log.Records().size(), 4u + 1u + 1u + 10u + 2u) << "each drop is told once";
}

// While a script waits, the game takes its turns inside the script's call: what the game writes
// then is its own, neither counted nor named, while a hook that the game calls meanwhile is
// the level's again.
TEST_F(ScriptLogShareTest, TheGamesTurnsInsideAWaitAreTheEnginesOwn)
{
    test::LogCapture log;
    const std::string level = "mill/Waits";
    const ScriptLogShare::Cause cause(level);
    EXPECT_EQ(ScriptLogShare::NameCause("missing cue"), level + ": missing cue");
    {
        const ScriptLogShare::GameTurn turn;
        EXPECT_EQ(ScriptLogShare::NameCause("game cue"), "game cue");
        for (int i = 0; i < 10; ++i) {
            WriteFrameworkRecord(e_LogRecord::Info, m_Quarter);
        }
        EXPECT_EQ(log.Records().size(), 10u);
        const ScriptLogShare::Cause hook(level);
        EXPECT_EQ(ScriptLogShare::NameCause("hook's cue"), level + ": hook's cue");
        for (int i = 0; i < 5; ++i) {
            WriteFrameworkRecord(e_LogRecord::Info, m_Quarter);
        }
        EXPECT_EQ(log.Records().size(), 14u);
    }
    EXPECT_FALSE(ScriptLogShare::Admit(1)) << "the hook spent the level's share";
}

} // namespace
} // namespace zyn
