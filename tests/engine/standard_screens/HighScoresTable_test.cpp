/*
 * Unit tests for the ranking of HighScoresTable and for ScoreRecord::FormatScore. Each table is
 * built in memory from a list of column kinds and a size. AddRecord reports whether a record got
 * in, and ScoreListing renders the table top to bottom as "name:score,score" entries for
 * comparison with an expected string. The cases cover ties, duplicates, columns of unnamed kinds,
 * score lists of the wrong length, size zero, out-of-range lookups and a table added to itself.
 * The last test loads an English text document so FormatScore has a divider and a money template.
 */
#include "engine/resources/ResourceLoader.h"
#include "engine/standard_screens/HighScoresTable.h"

#include "support/GameDataFolder.h"
#include "support/ScoreListing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace zyn {
namespace {

using Scores = std::vector<std::int64_t>;
using test::ScoreListing;

// Records are named p1, p2, … in list order. Every add is expected to succeed, so callers pass
// only points that fit or rank in.
HighScoresTable PointsTable(unsigned size, const std::vector<std::int64_t> & points)
{
    HighScoresTable table({e_ScoreType::Points}, size);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_TRUE(table.AddRecord(ScoreRecord("p" + std::to_string(i + 1), {points[i]})));
    }
    return table;
}

TEST(HighScoresTableTest, AFullTableRefusesLowerRecordsAndPlacesNewOnesAboveEqualOnes)
{
    // Records added as 100, 300, 200 end up sorted highest first.
    HighScoresTable table = PointsTable(3, {100, 300, 200});
    EXPECT_EQ(ScoreListing(table), "p2:300 p3:200 p1:100");

    // 50 ranks below the last record of a full table, so it is refused and nothing moves.
    EXPECT_FALSE(table.AddRecord(ScoreRecord("low", {50})));
    EXPECT_EQ(ScoreListing(table), "p2:300 p3:200 p1:100");

    // 100 ties the last record; the newcomer goes above the equal p1, and the size of 3 cuts p1.
    EXPECT_TRUE(table.AddRecord(ScoreRecord("new", {100})));
    EXPECT_EQ(ScoreListing(table), "p2:300 p3:200 new:100");

    table = PointsTable(3, {300, 200, 100});
    // 150 lands between 200 and 100, pushing 100 out, so the count stays at 3.
    EXPECT_TRUE(table.AddRecord(ScoreRecord("mid", {150})));
    EXPECT_EQ(ScoreListing(table), "p1:300 p2:200 mid:150");
    EXPECT_EQ(table.GetRecordCount(), 3u);
}

TEST(HighScoresTableTest, ARecordEqualToTheFirstOfItsScoresIsADuplicate)
{
    HighScoresTable table = PointsTable(3, {300, 200, 100});
    // Same name and same score as the first 300: AddRecord still returns true, but the listing is
    // unchanged.
    EXPECT_TRUE(table.AddRecord(ScoreRecord("p1", {300})));
    EXPECT_EQ(ScoreListing(table), "p1:300 p2:200 p3:100");

    // Only the first record of equal scores is looked at: p1 below another 300 is not found.
    EXPECT_TRUE(table.AddRecord(ScoreRecord("other", {300})));
    // "other" now stands first among the 300s, so this p1 is not a duplicate. It enters on top,
    // and the size cuts p2.
    EXPECT_TRUE(table.AddRecord(ScoreRecord("p1", {300})));
    EXPECT_EQ(ScoreListing(table), "p1:300 other:300 p1:300");
}

TEST(HighScoresTableTest, ColumnsRankInOrderEachByItsKind)
{
    HighScoresTable table({e_ScoreType::Minutes, e_ScoreType::Points}, 10);
    table.AddRecord(ScoreRecord("slow", {120, 900}));
    table.AddRecord(ScoreRecord("fast", {90, 10}));
    table.AddRecord(ScoreRecord("fastMore", {90, 20}));
    // Minutes rank lower first (90 above 120), and a tie falls to points, where higher wins (20
    // over 10). Slow's 900 points never count because the first column already decides.
    EXPECT_EQ(ScoreListing(table), "fastMore:90,20 fast:90,10 slow:120,900");

    const std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    struct Case {
        int type;
        std::int64_t first, second;
        const char * listing;
    };
    // Each number is cast to e_ScoreType. The listings show 0, 3 and 4 ranking higher first and 2
    // ranking lower first. Case 3 ranks the int64 extremes, where a difference of the two would
    // overflow.
    const Case cases[] = {
        {0, -5, 3, "b:3 a:-5"},
        {2, -5, 3, "a:-5 b:3"},
        {3, smallest, largest, "b:9223372036854775807 a:-9223372036854775808"},
        {4, 2, 1, "a:2 b:1"},
        // A column of an unknown kind never decides: the later record stands above.
        {9, 1, 2, "b:2 a:1"},
        {-1, 2, 1, "b:1 a:2"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.type);
        // The static_cast also admits values such as 9 and -1 that no enumerator names.
        HighScoresTable kinds({static_cast<e_ScoreType>(c.type)}, 5);
        kinds.AddRecord(ScoreRecord("a", {c.first}));
        kinds.AddRecord(ScoreRecord("b", {c.second}));
        EXPECT_EQ(ScoreListing(kinds), c.listing);
    }
}

TEST(HighScoresTableTest, ScoresAreBroughtToTheColumnCount)
{
    HighScoresTable table({e_ScoreType::Points, e_ScoreType::Seconds}, 2);
    // Scores beyond the two columns are dropped.
    EXPECT_TRUE(table.AddRecord(ScoreRecord("three", {5, 6, 7})));
    // Missing scores are filled with 0.
    EXPECT_TRUE(table.AddRecord(ScoreRecord("none", {})));
    EXPECT_EQ(ScoreListing(table), "three:5,6 none:0,0");
    // Full: a record without scores ranks below every complete one.
    EXPECT_FALSE(table.AddRecord(ScoreRecord("none2", {})));
    // A tie with the last record does not refuse.
    EXPECT_TRUE(table.AddRecord(ScoreRecord("zero", {0, 0})));
    // Tying at 0,0, "zero" goes above "none", and the size of 2 cuts "none".
    EXPECT_EQ(ScoreListing(table), "three:5,6 zero:0,0");

    // Without columns every record is equal: the newest stands first.
    HighScoresTable plain({}, 3);
    // With no columns every score is dropped, so each entry lists a name with nothing after the
    // colon.
    plain.AddRecord(ScoreRecord("a", {1}));
    plain.AddRecord(ScoreRecord("b", {2}));
    EXPECT_EQ(ScoreListing(plain), "b: a:");
}

TEST(HighScoresTableTest, ATableOfSizeZeroTakesNothing)
{
    HighScoresTable table({e_ScoreType::Points}, 0);
    EXPECT_FALSE(table.AddRecord(ScoreRecord("a", {100})));
    // Even a record without scores, which ranks at the bottom, finds no room.
    EXPECT_FALSE(table.AddRecord(ScoreRecord("b", {})));
    EXPECT_EQ(table.GetRecordCount(), 0u);
}

TEST(HighScoresTableTest, LookupsOutOfRangeAnswerByTheirResult)
{
    HighScoresTable table = PointsTable(3, {10});
    EXPECT_EQ(table.GetScoreItemsCount(), 1u);
    EXPECT_EQ(table.GetScoreType(0), e_ScoreType::Points);
    // A column index past the last answers the value -1 cast to e_ScoreType.
    EXPECT_EQ(static_cast<int>(table.GetScoreType(1)), -1);
    // Preset so the test can see that a failed GetRecord leaves its output untouched.
    ScoreRecord out("untouched", {7});
    EXPECT_FALSE(table.GetRecord(1, out));
    EXPECT_EQ(out.name, "untouched");
    EXPECT_EQ(out.scores, Scores{7});
}

TEST(HighScoresTableTest, AddedListsKeepTheirOrderAmongEqualScores)
{
    HighScoresTable table({e_ScoreType::Points}, 4);
    // Single AddRecord calls put a newcomer above equal scores, but a list keeps "first" above
    // "second".
    table.AddRecords({ScoreRecord("first", {5}), ScoreRecord("second", {5}), ScoreRecord("top", {9})});
    EXPECT_EQ(ScoreListing(table), "top:9 first:5 second:5");

    // A table takes its own records safely. "top" is a duplicate; each 5 is compared by name
    // with the first 5 only, so it enters above it, and the size cuts the last.
    table.AddRecords(table);
    EXPECT_EQ(ScoreListing(table), "top:9 first:5 second:5 first:5");
    // Clear drops the records but keeps the size of 4.
    table.Clear();
    EXPECT_EQ(table.GetRecordCount(), 0u);
    EXPECT_EQ(table.GetTableSize(), 4u);
}

TEST(ScoreRecordTest, ScoresShowByTheirKind)
{
    test::GameDataFolder data;
    // Supplies the divider used for digit groups and the template that the money kind fills.
    data.Write("xml/text_framework.xml",
        test::TextDocument("<PointsDivider><EN>,</EN></PointsDivider><Money><EN>{money} gold</EN></Money>"));
    // English makes FormatScore use the EN entries written above.
    ResourceLoader::Instance().SetLanguageId("EN");
    struct Case {
        int type;
        std::int64_t value;
        const char * text;
    };
    // Kind 1 writes minutes:seconds with two-digit seconds and the sign in front: 125 is 2 minutes
    // 5 seconds, so "2:05". Minutes are not split into hours, so 3600 is "60:00". The int64
    // minimum is 153722867280912930 minutes and 8 seconds below zero, with no overflow. Kinds 0,
    // 2, 4 and 7 group digits in threes, and 3 puts the grouped number into the money template.
    const Case cases[] = {
        {1, 125, "2:05"}, {1, 59, "0:59"}, {1, 3600, "60:00"}, {1, 0, "0:00"}, {1, -125, "-2:05"},
        {1, std::numeric_limits<std::int64_t>::min(), "-153722867280912930:08"},
        {0, 1234567, "1,234,567"}, {2, 1234567, "1,234,567"}, {4, -1000, "-1,000"}, {3, 2500, "2,500 gold"},
        {7, 1234, "1,234"},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(ScoreRecord::FormatScore(static_cast<e_ScoreType>(c.type), c.value), c.text) << c.value;
    }
}

} // namespace
} // namespace zyn
