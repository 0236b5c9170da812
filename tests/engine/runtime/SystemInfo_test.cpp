/*
 * Tests the engine's POSIX system information: sleeping, the Timer, mapping a locale name to a
 * language code, and the machine reports. Durations are measured with SystemInfo::GetTime. Upper
 * bounds come from the hang guard of the test support code, so slow machines can widen them.
 */
#include "engine/platform/SystemInfoPosix.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/runtime/Timer.h"

#include "support/HangGuard.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

// The upper limits are hang guards: a sleep of no time that sleeps the length of a negative
// time, or a sleep that takes its seconds for milliseconds, goes far beyond them.
TEST(SystemInfoTest, SleepTakesWholeMillisecondsAndReturnsAtOnceForNoTime)
{
    SystemInfo & info = SystemInfo::Instance();
    const double limit = test::HangGuardSeconds(0.25);
    for (double nothing : {0.0, -10.0, -1e9}) {
        const double start = info.GetTime();
        info.Sleep(nothing);
        EXPECT_LT(info.GetTime() - start, limit) << nothing;
    }
    const double start = info.GetTime();
    // 0.0169 seconds is 16.9 ms. Requiring at least 16 ms lets a sleep that counts whole
    // milliseconds drop the fraction, but not lose the 16.
    info.Sleep(0.0169);
    const double slept = info.GetTime() - start;
    EXPECT_GE(slept, 0.016);
    EXPECT_LT(slept, 0.0169 + limit);
}

TEST(SystemInfoTest, TimerMeasuresAndRestarts)
{
    Timer timer;
    SystemInfo::Instance().Sleep(0.010);
    const double first = timer.Restart();
    EXPECT_GE(first, 0.010);
    // Restart returns the interval so far and starts counting again, so the time elapsed since
    // then is shorter than the first interval.
    EXPECT_LT(timer.GetElapsedTime(), first);
}

TEST(SystemInfoTest, UserLanguageComesFromTheMessagesLocale)
{
    struct Case {
        const char * locale;
        const char * language;
    };
    // The language is upper-cased, and the territory, the encoding after "." and the modifier
    // after "@" are dropped. Brazilian Portuguese is the exception and keeps a distinct "PTB".
    // "C", "C.UTF-8", "POSIX" and an empty name give no language.
    const Case cases[] = {
        {"de_DE.UTF-8", "DE"}, {"en_US", "EN"}, {"fr", "FR"}, {"sr@latin", "SR"}, {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},   {"", ""},          {"pt_BR.UTF-8", "PTB"}, {"pt_PT", "PT"},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(impl::SystemInfoPosix::LanguageOfLocale(c.locale), c.language) << c.locale;
    }
}

TEST(SystemInfoTest, ReportsDescribeTheMachine)
{
    SystemInfo & info = SystemInfo::Instance();
    EXPECT_EQ(info.GetOSInfo().rfind("Linux v.", 0), 0u) << info.GetOSInfo();
    const std::string hardware = info.GetHardwareInfo();
    EXPECT_EQ(hardware.rfind("Processor count: ", 0), 0u) << hardware;
    EXPECT_NE(hardware.find(", Memory size: "), std::string::npos) << hardware;
    EXPECT_EQ(hardware.substr(hardware.size() - 3), " MB") << hardware;
    // On this platform the DPI is the fixed 96 and the device model is empty.
    EXPECT_EQ(info.GetScreenDpi(), 96);
    EXPECT_EQ(info.GetDeviceModel(), "");
}

} // namespace
} // namespace zyn
