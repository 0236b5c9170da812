/*
 * Checks how HighScoresRegistrator reads its settings from xml/framework.xml and its high-scores
 * document from the default player's data folder. It covers the score columns and table size taken
 * from the settings, and how records are stored and read back sorted and cut to size. It also
 * covers gaps in the numbering, damaged scores and a document that is no XML. Settings are
 * rewritten between cases, with the resource loader's cache cleared, so each registrator built
 * afterwards sees the new text.
 */
#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/FileSystem.h"
#include "engine/standard_screens/HighScoresRegistrator.h"

#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ScopedDataLocation.h"
#include "support/ScoreListing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using Types = std::vector<e_ScoreType>;

class HighScoresRegistratorTest : public testing::Test {
protected:
    // The screen's settings node holding the body.
    void WriteSettings(const std::string & body)
    {
        m_Data.Write("xml/framework.xml", "<framework><Screens><HighScores>" + body + "</HighScores></Screens></framework>");
        // Without clearing the cache, the next registrator could read the framework description as
        // it was before this write.
        ResourceLoader::Instance().ClearCache();
    }

    void WriteDocument(const std::string & records)
    {
        PlayerDataStorage & storage = DefaultPlayerDataStorage();
        // The player's data folder is created before the write, since a fresh data folder need not
        // have it yet.
        FileSystem::Instance().CreateFolder(storage.GetDataDirectory());
        test::WriteWholeFile(storage.GetDataFilePath("HighScores"),
            "<?xml version=\"1.0\"?>\n<HighScores>" + records + "</HighScores>\n");
    }

    // For example, Record(2, "b", "<Score1>5</Score1>") gives
    // "<Record2><Player>b</Player><Score1>5</Score1></Record2>".
    static std::string Record(int n, const std::string & player, const std::string & scores)
    {
        const std::string tag = "Record" + std::to_string(n);
        return "<" + tag + "><Player>" + player + "</Player>" + scores + "</" + tag + ">";
    }

    static std::string StoredListing(const HighScoresRegistrator & registrator)
    {
        RefCounterPtr<HighScoresTable> table;
        // The table is fetched through the registrator each time, so a listing shows what the
        // stored document holds now. Entries look like "name:score,score", separated by spaces.
        registrator.GetHighScoresTable(table);
        return test::ScoreListing(*table);
    }

    test::GameDataFolder m_Data;
};

TEST_F(HighScoresRegistratorTest, ColumnsAndSizeComeFromTheSettings)
{
    struct Case {
        const char * body;
        Types types;
        unsigned size;
    };
    // Unknown or empty type names are dropped ("score", the empty entry), and matching ignores
    // case. When no known type remains, the column is points. The size defaults to 10 and may be
    // 0. Sizes above 1000, negative ones, or ones beyond 32 bits become 1000, while a word falls
    // back to 10.
    const Case cases[] = {
        {"<Type>seconds, points</Type><TableSize>5</TableSize>", {e_ScoreType::Seconds, e_ScoreType::Points}, 5},
        {"<Type> money ,amount,minutes </Type>", {e_ScoreType::Money, e_ScoreType::Amount, e_ScoreType::Minutes}, 10},
        {"<Type>Points, score</Type>", {e_ScoreType::Points}, 10},
        {"<Type>score,, seconds</Type><TableSize>0</TableSize>", {e_ScoreType::Seconds}, 0},
        {"<TableSize>1000</TableSize>", {e_ScoreType::Points}, 1000},
        {"<TableSize>1001</TableSize>", {e_ScoreType::Points}, 1000},
        {"<TableSize>-1</TableSize>", {e_ScoreType::Points}, 1000},
        {"<TableSize>4294967296</TableSize>", {e_ScoreType::Points}, 1000},
        {"<TableSize>many</TableSize>", {e_ScoreType::Points}, 10},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.body);
        WriteSettings(c.body);
        // A registrator is built for each case, after its settings are written, so it reads that
        // case's text.
        const HighScoresRegistrator registrator;
        EXPECT_EQ(registrator.GetScoreTypes(), c.types);
        EXPECT_EQ(registrator.GetTableSize(), c.size);
    }

    // No node at the path: the defaults.
    const HighScoresRegistrator elsewhere("framework/Screens/Missing");
    EXPECT_EQ(elsewhere.GetScoreTypes(), Types{e_ScoreType::Points});
    EXPECT_EQ(elsewhere.GetTableSize(), 10u);
}

TEST_F(HighScoresRegistratorTest, RecordsAreSavedAndLoadedBack)
{
    WriteSettings("<Type>points, minutes</Type><TableSize>3</TableSize>");
    const HighScoresRegistrator registrator;
    EXPECT_EQ(StoredListing(registrator), "");
    // With two columns and size 3, the fourth record "late" (50) falls below the three kept. Bo's
    // missing second score is stored as 0 and Ünal's third is dropped. The markup characters in
    // "Bo <&>" come back as written.
    registrator.AddNewRecord(ScoreRecord("Anna", {100, 65}));
    registrator.AddNewRecord(ScoreRecord("Bo <&>", {300}));
    registrator.AddNewRecord(ScoreRecord("Ünal", {200, -5, 9}));
    registrator.AddNewRecord(ScoreRecord("late", {50, 1}));
    EXPECT_EQ(StoredListing(registrator), "Bo <&>:300,0 Ünal:200,-5 Anna:100,65");

    // A registrator of one column reads the first score of each record.
    WriteSettings("<TableSize>2</TableSize>");
    ResourceLoader::Instance().SetDataDirectory(m_Data.Path());
    // With the default single column and size 2, only the first score of each stored record shows,
    // and Anna's row is cut.
    EXPECT_EQ(StoredListing(HighScoresRegistrator()), "Bo <&>:300 Ünal:200");
}

// A damaged score costs no record: it counts as 0 (and is named once with the file and line),
// so that the next record saves the table whole.
TEST_F(HighScoresRegistratorTest, LoadingStopsAtAGapOrAtTheTableSizeAndADamagedScoreCountsAs0)
{
    WriteSettings("<Type>points</Type>");
    const HighScoresRegistrator registrator;
    struct Case {
        const char * what;
        std::string records;
        const char * listing;
    };
    std::string twelve;
    for (int n = 1; n <= 12; ++n) {
        twelve += Record(n, "p" + std::to_string(n), "<Score1>" + std::to_string(100 - n) + "</Score1>");
    }
    // A missing score reads as 0. A gap stops loading at Record1, though Record3 exists.
    // 9223372036854775807 becomes 9007199254740992, the largest whole number a double holds
    // exactly. Twelve records under the default size of 10 keep p1 to p10.
    const Case cases[] = {
        {"second without a score", Record(1, "a", "<Score1>5</Score1>") + Record(2, "b", "") +
                                       Record(3, "c", "<Score1>7</Score1>"),
            "c:7 a:5 b:0"},
        {"a score that is no number", Record(1, "a", "<Score1>x</Score1>") + Record(2, "b", "<Score1>1</Score1>"),
            "b:1 a:0"},
        {"a score beyond a double's whole numbers", Record(1, "a", "<Score1>9223372036854775807</Score1>"),
            "a:9007199254740992"},
        {"a gap in the numbering", Record(1, "a", "<Score1>5</Score1>") + Record(3, "c", "<Score1>7</Score1>"), "a:5"},
        {"stored out of order", Record(1, "a", "<Score1>5</Score1>") + Record(2, "b", "<Score1>7</Score1>"), "b:7 a:5"},
        {"twelve records", twelve, "p1:99 p2:98 p3:97 p4:96 p5:95 p6:94 p7:93 p8:92 p9:91 p10:90"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.what);
        WriteDocument(c.records);
        EXPECT_EQ(StoredListing(registrator), c.listing);
    }

    // The damaged score and the one beyond its row are named once each, with the file and line.
    WriteDocument(Record(1, "a", "<Score1>x</Score1><Score2>-9007199254741000</Score2>"));
    WriteSettings("<Type>points, minutes</Type>");
    CheckedXmlLoader::ForgetReported();
    test::LogCapture capture;
    const HighScoresRegistrator twoColumns;
    EXPECT_EQ(StoredListing(twoColumns), "a:0,-9007199254740992");
    EXPECT_EQ(StoredListing(twoColumns), "a:0,-9007199254740992");
    const std::string at = DefaultPlayerDataStorage().GetDataFilePath("HighScores") + ", line 2: ";
    EXPECT_EQ(capture.Texts(e_LogRecord::Warning),
              (std::vector<std::string>{at + "Score1 holds 'x', which is not a whole number; 0 is used.",
                                        at + "Score2 holds '-9007199254741000', which is not a whole number from "
                                             "-9007199254740992 to 9007199254740992; the nearer bound is used."}));

    // A document that is no XML at all gives an empty table, and the next record replaces it.
    test::WriteWholeFile(DefaultPlayerDataStorage().GetDataFilePath("HighScores"), "<HighScores><Record1>");
    EXPECT_EQ(StoredListing(registrator), "");
    registrator.AddNewRecord(ScoreRecord("fresh", {1}));
    EXPECT_EQ(StoredListing(registrator), "fresh:1");
}

TEST_F(HighScoresRegistratorTest, ATableOfSizeZeroStoresAnEmptyDocument)
{
    WriteSettings("<TableSize>0</TableSize>");
    const HighScoresRegistrator registrator;
    // Nothing is kept at size 0, yet the document is still written.
    registrator.AddNewRecord(ScoreRecord("a", {100}));
    EXPECT_EQ(StoredListing(registrator), "");
    EXPECT_TRUE(DefaultPlayerDataStorage().IsExist("HighScores"));
}

} // namespace
} // namespace zyn
