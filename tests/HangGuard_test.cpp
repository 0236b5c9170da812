// The one factor that stretches every hang guard of the suite: the machine's user sets it,
// and a value that would overflow the limits or make them meaningless is refused.
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace zyn::test {
namespace {

TEST(HangGuardTest, TheFactorStretchesEveryLimit)
{
    struct Case {
        const char * factor;
        double expected;
    };
    const Case cases[] = {{nullptr, 1}, {"", 1}, {"1", 1}, {"3", 3}, {"2.5", 2.5}, {"100", 100}, {"1e2", 100}};
    for (const Case & c : cases) {
        const ScopedEnvironment factor("VELMO_TEST_TIME_FACTOR", c.factor);
        EXPECT_EQ(HangGuardFactor(), c.expected) << (c.factor ? c.factor : "unset");
        EXPECT_EQ(HangGuardSeconds(30), 30 * c.expected);
    }
    const ScopedEnvironment factor("VELMO_TEST_TIME_FACTOR", "3");
    EXPECT_EQ(TimeoutCommand(900), "timeout -k 5 2700.0 ");
}

// Infinity and huge numbers would overflow the deadlines or make them meaningless: each refusal
// names the value, and the limit falls back to the unstretched one.
TEST(HangGuardTest, AFactorThatIsNoNumberFromOneToAHundredIsRefused)
{
    for (const char * text : {"inf", "INF", "-inf", "infinity", "nan", "1e300", "1e400", "100.5", "0.5", "0", "-3",
                              "three", "2x"}) {
        const ScopedEnvironment factor("VELMO_TEST_TIME_FACTOR", text);
        double seconds = 0;
        EXPECT_NONFATAL_FAILURE(seconds = HangGuardSeconds(30),
                                "VELMO_TEST_TIME_FACTOR is \"" + std::string(text) + "\", not a number from 1 to 100");
        EXPECT_EQ(seconds, 30) << text;
    }
}

// The shell wait succeeds once its condition holds, and ends with timeout's status when it
// never does.
TEST(HangGuardTest, TheShellWaitEndsWhenTheConditionHoldsOrAtItsLimit)
{
    EXPECT_EQ(RunCommand(WaitUntilCommand(60, "test -n \"$HOME\"")), 0);
    const ScopedEnvironment factor("VELMO_TEST_TIME_FACTOR", nullptr);
    EXPECT_EQ(RunCommand(WaitUntilCommand(0.3, "false")), 124);
}

} // namespace
} // namespace zyn::test
