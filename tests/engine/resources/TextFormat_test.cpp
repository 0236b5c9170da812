/*
 * Checks the text formatting helpers: grouping the digits of any 64-bit integer with a given
 * separator, number and money formatting whose divider and money template come from the framework
 * text table, version templates with game, framework and resource placeholders, and dates shown as
 * how long ago they were. Tests that need texts use TextFormatTest, which writes
 * xml/text_framework.xml into the game data folder and then selects English. The date test runs
 * every case under both the UTC and Berlin zones, switched through TZ and tzset.
 */
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/TextFormat.h"

#include "support/GameDataFolder.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

namespace zyn {
namespace {

using test::TextDocument;

// Date texts for each relative rule, but month texts only for May and December, so a June date
// shows the missing-text marker "?Date/June?".
const char c_DateTexts[] = "<Date><MomentsAgo><EN>moments ago</EN></MomentsAgo>"
                           "<MinutesAgo><EN>minutes ago</EN></MinutesAgo>"
                           "<HourAgo><EN>an hour ago</EN></HourAgo>"
                           "<HoursAgo234><EN>hours ago (few)</EN></HoursAgo234>"
                           "<HoursAgo><EN>hours ago</EN></HoursAgo>"
                           "<Today><EN>today</EN></Today><Yesterday><EN>yesterday</EN></Yesterday>"
                           "<May><EN>May</EN></May><December><EN>December</EN></December></Date>";

// Seconds of a UTC calendar time.
std::int64_t Utc(int year, int month, int day, int hour, int minute)
{
    // timegm reads the fields as UTC whatever TZ says, so a case names the same instant in both
    // zones; tm_year counts from 1900 and tm_mon from 0, so Utc(2011, 3, 27, 8, 0) sets tm_year
    // 111 and tm_mon 2.
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    return static_cast<std::int64_t>(timegm(&date));
}

class ScopedZone {
public:
    // m_Zone is built before the constructor body runs, so tzset already sees the new TZ.
    explicit ScopedZone(const char * zone) : m_Zone("TZ", zone) { tzset(); }
    ~ScopedZone() { tzset(); }

private:
    test::ScopedEnvironment m_Zone;
};

class TextFormatTest : public testing::Test {
protected:
    // The table is written first and the language selected after it, so the first lookup reads
    // this body.
    void WriteTexts(const std::string & body)
    {
        m_Data.Write("xml/text_framework.xml", TextDocument(body));
        ResourceLoader::Instance().SetLanguageId("EN");
    }

    // Game data folder that the resource loader reads xml/text_framework.xml from during the test.
    test::GameDataFolder m_Data;
};

// Digits are grouped from the right in threes and the sign stays before the first group; both
// int64 ends are included, the minimum being a value whose magnitude has no positive int64. The
// separator is inserted whole, so ", " gives "1, 234, 567".
TEST(TextFormatNumbersTest, DigitsAreGroupedInThreesWholeRangeIncluded)
{
    const std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    const std::pair<std::int64_t, const char *> cases[] = {
        {1234567, "1.234.567"}, {1000, "1.000"}, {999, "999"}, {-7, "-7"}, {0, "0"}, {-1000, "-1.000"},
        {100000, "100.000"}, {largest, "9.223.372.036.854.775.807"}, {smallest, "-9.223.372.036.854.775.808"}};
    for (const auto & c : cases) {
        EXPECT_EQ(IntToStringWithSeparator(c.first, "."), c.second) << c.first;
    }
    EXPECT_EQ(IntToStringWithSeparator(-1000, " "), "-1 000");
    EXPECT_EQ(IntToStringWithSeparator(1234567, ", "), "1, 234, 567");
}

TEST_F(TextFormatTest, NumbersAndMoneyTakeTheirWordsFromTheTexts)
{
    // With no PointsDivider or Money text, the divider is a space and money gets a "$" prefix; the
    // plus sign appears only for a positive amount when asked for, so 0 stays "$0" and -1500 keeps
    // its own minus.
    WriteTexts("<GameTitle><EN>Quest</EN></GameTitle>");
    EXPECT_EQ(IntToStringWithThousandsSeparator(12345), "12 345");
    EXPECT_EQ(FormatMoney(1500, false), "$1 500");
    EXPECT_EQ(FormatMoney(1500, true), "$+1 500");
    EXPECT_EQ(FormatMoney(0, true), "$0");
    EXPECT_EQ(FormatMoney(-1500, true), "$-1 500");

    // A "." divider and a Money template naming {money} twice; each is replaced by the signed,
    // grouped amount.
    m_Data.Write("xml/text_framework.xml",
        TextDocument("<PointsDivider><EN>.</EN></PointsDivider><Money><EN>{money} coins ({money})</EN></Money>"));
    // Selecting another language and then English again makes the rewritten table be read.
    ResourceLoader::Instance().SetLanguageId("DE");
    ResourceLoader::Instance().SetLanguageId("EN");
    EXPECT_EQ(IntToStringWithThousandsSeparator(12345), "12.345");
    EXPECT_EQ(FormatMoney(2000, true), "+2.000 coins (+2.000)");
}

TEST_F(TextFormatTest, VersionTemplatesFillEveryPlaceholder)
{
    WriteTexts("<GameTitle><EN>Quest</EN></GameTitle>");
    // res_version.txt holds the resource version; the spaces and newline around it are dropped, so
    // "  42\n" shows as 42.
    m_Data.Write("res_version.txt", "  42\n");
    // {br} and <br> each become a newline and </br> is dropped; the framework fills 2, 0 and 1 for
    // its major, minor and build, and the system extension is PC.
    EXPECT_EQ(FormatVersionTemplate("Version {GameMajor}.{GameMinor}.{GameBuild} ({FrameworkMajor}.{FrameworkMinor}){br}",
                  1, 0, 30),
        "Version 1.0.30 (2.0)\n");
    EXPECT_EQ(FormatVersionTemplate("{GameName} {FrameworkBuild} {SystemExtension}<br>{ResourceVersion}</br>", 1, 0, 30),
        "Quest 1 PC\n42");
}

TEST_F(TextFormatTest, DatesReadAsHowLongAgoInTheLocalZone)
{
    WriteTexts(c_DateTexts);
    const std::int64_t minute = 60;
    const std::int64_t hour = 3600;
    struct Case {
        const char * what;
        std::int64_t time;
        std::int64_t now;
        const char * utc;
        const char * berlin;
    };
    // In Berlin's zone, summer time starts on 27 March 2011 and ends on 30 October 2011, so spring
    // and autumn put a clock change inside the 20-hour and 14-hour cases. midnight is 23:30 UTC on
    // 26 March, 00:30 on 27 March in Berlin; 14 hours earlier is 09:30 UTC, 10:30 in Berlin, on 26
    // March, so it reads today in UTC and yesterday in Berlin.
    const std::int64_t spring = Utc(2011, 3, 27, 8, 0);
    const std::int64_t autumn = Utc(2011, 10, 30, 22, 0);
    const std::int64_t midnight = Utc(2011, 3, 26, 23, 30);
    // Times in the future count as moments ago. Hours are truncated, so 3.5 hours gives 3, and a
    // count of 2 to 4 takes the HoursAgo234 text. Ten days back gives month, day and year.
    const Case cases[] = {
        {"3 minutes", spring - 3 * minute, spring, "moments ago", "moments ago"},
        {"in the future", spring + hour, spring, "moments ago", "moments ago"},
        {"30 minutes", spring - 30 * minute, spring, "minutes ago", "minutes ago"},
        {"70 minutes", spring - 70 * minute, spring, "an hour ago", "an hour ago"},
        {"3.5 hours", spring - 7 * hour / 2, spring, "3 hours ago (few)", "3 hours ago (few)"},
        {"7 hours", spring - 7 * hour, spring, "7 hours ago", "7 hours ago"},
        {"20 hours, over the clock change", spring - 20 * hour, spring, "yesterday", "yesterday"},
        {"14 hours, over the clock change", autumn - 14 * hour, autumn, "today", "today"},
        {"14 hours, local midnight between", midnight - 14 * hour, midnight, "today", "yesterday"},
        {"over the new year", Utc(2011, 12, 31, 20, 0), Utc(2012, 1, 1, 10, 0), "yesterday", "yesterday"},
        {"10 days", Utc(2011, 5, 7, 12, 0), Utc(2011, 5, 17, 12, 0), "May 7, 2011", "May 7, 2011"},
        {"no month text", Utc(2011, 6, 7, 12, 0), Utc(2011, 6, 17, 12, 0), "?Date/June? 7, 2011", "?Date/June? 7, 2011"},
    };
    for (const bool berlin : {false, true}) {
        // The POSIX rule for Central European time, with summer time from the last Sunday of March
        // to the last Sunday of October.
        ScopedZone zone(berlin ? "CET-1CEST,M3.5.0,M10.5.0/3" : "UTC");
        for (const Case & c : cases) {
            SCOPED_TRACE(std::string(c.what) + (berlin ? " in Berlin" : " in UTC"));
            EXPECT_EQ(FormatDate(c.time, c.now), berlin ? c.berlin : c.utc);
        }
    }
    // A now of 0 makes FormatDate use the current clock, so ten seconds before the real time reads
    // as moments ago.
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_EQ(FormatDate(now - 10, 0), "moments ago");
}

TEST_F(TextFormatTest, DateRulesWithoutTheirTextOrWithOtherThresholdsPassOn)
{
    // A rule without its text passes on to the next rule: with only MinutesAgo and December, 180
    // seconds reads as minutes ago, but 2 hours finds no hour text and falls through to the full
    // date.
    WriteTexts("<Date><MinutesAgo><EN>minutes ago</EN></MinutesAgo><December><EN>Dec</EN></December></Date>");
    ScopedZone zone("UTC");
    const std::int64_t now = Utc(2011, 12, 20, 12, 0);
    EXPECT_EQ(FormatDate(now - 180, now), "minutes ago");
    EXPECT_EQ(FormatDate(now - 2 * 3600, now), "Dec 20, 2011");

    // UseMoments and UseMinutes in xml/framework.xml change the thresholds, here read as minutes:
    // 90 seconds lies under UseMinutes 2 and gives minutes ago, while 180 seconds is past it and
    // gives the date.
    m_Data.Write("xml/framework.xml", "<framework><Date><UseMoments>1</UseMoments><UseMinutes>2</UseMinutes>"
                                      "</Date></framework>");
    // Drops the cached settings so the new framework.xml is read.
    ResourceLoader::Instance().ClearCache();
    EXPECT_EQ(FormatDate(now - 90, now), "minutes ago");
    EXPECT_EQ(FormatDate(now - 180, now), "Dec 20, 2011");
}

} // namespace
} // namespace zyn
