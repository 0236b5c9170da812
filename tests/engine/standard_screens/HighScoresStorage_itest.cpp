/*
 * Integration tests that store high scores through HighScoresRegistrator and then inspect the
 * stored file from outside the program. The fixture writes a framework document with two score
 * columns (minutes, then points) and a table size of 5, and turns data compression off so the file
 * is plain XML. One test checks record order, missing scores and escaping through xmllint XPath
 * queries. The other makes the data folder read-only, drops the thread's permission-bypassing
 * capabilities, and checks that the failed store leaves the earlier file as the only entry.
 */
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/standard_screens/HighScoresRegistrator.h"

#include "support/GameDataFolder.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace zyn {
namespace {

using test::QuoteForShell;
using test::StandardOutput;

// While it lives, the calling thread may not bypass file permissions, even as root, so that
// a folder without write permission really cannot be written.
class ScopedWithoutPermissionOverride {
public:
    ScopedWithoutPermissionOverride()
    {
        // Version 3 of the capability interface uses two 32-bit data words, so m_Saved holds all
        // 64 capability bits of the calling thread.
        syscall(SYS_capget, &m_Header, m_Saved);
        __user_cap_data_struct reduced[2] = {m_Saved[0], m_Saved[1]};
        // All three capabilities are numbered below 32, so only the first word changes. Only the
        // effective set is cleared: they stay permitted, and that is what lets the destructor
        // raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &m_Header, reduced);
    }
    // Putting the saved sets back works because the permitted set was never reduced.
    ~ScopedWithoutPermissionOverride() { syscall(SYS_capset, &m_Header, m_Saved); }
    // A copy would restore the saved sets a second time at its own destruction.
    ScopedWithoutPermissionOverride(const ScopedWithoutPermissionOverride &) = delete;
    ScopedWithoutPermissionOverride & operator=(const ScopedWithoutPermissionOverride &) = delete;

private:
    // A pid of 0 in the header means the calling thread.
    __user_cap_header_struct m_Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_Saved[2] = {};
};

class HighScoresStorageTest : public testing::Test {
protected:
    HighScoresStorageTest()
    {
        m_Data.Write("xml/framework.xml",
            "<framework><Screens><HighScores><Type>minutes, points</Type><TableSize>5</TableSize>"
            "</HighScores></Screens></framework>");
        // Without compression the stored document is plain text that xmllint can parse.
        PlayerManager::Instance().SetDataCompression(false);
    }

    static std::string DocumentPath() { return DefaultPlayerDataStorage().GetDataFilePath("HighScores"); }

    // What xmllint reads at the XPath in the stored document, without the line end that
    // newer versions add.
    static std::string XPath(const std::string & path)
    {
        // Wrapping the path in string() makes xmllint print the value rather than node markup. A
        // count(...) path then gives a bare number such as "2".
        std::string text = StandardOutput("xmllint --xpath " + QuoteForShell("string(" + path + ")") + " " +
                              QuoteForShell(DocumentPath()));
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }

    test::GameDataFolder m_Data;
};

TEST_F(HighScoresStorageTest, TheStoredDocumentReadsWithXmllint)
{
    const HighScoresRegistrator registrator;
    // The ampersand and the non-ASCII letter check that the name is escaped and encoded so xmllint
    // accepts it.
    registrator.AddNewRecord(ScoreRecord("Zoë & Co", {125, 4000}));
    // With one score given, Score2 is stored as 0. Max ranks first because 90 minutes is lower
    // than 125.
    registrator.AddNewRecord(ScoreRecord("Max", {90}));
    EXPECT_EQ(test::RunCommand("xmllint --noout " + QuoteForShell(DocumentPath())), 0);
    EXPECT_EQ(XPath("/HighScores/Record1/Player"), "Max");
    EXPECT_EQ(XPath("/HighScores/Record1/Score1"), "90");
    EXPECT_EQ(XPath("/HighScores/Record1/Score2"), "0");
    EXPECT_EQ(XPath("/HighScores/Record2/Player"), "Zoë & Co");
    EXPECT_EQ(XPath("/HighScores/Record2/Score2"), "4000");
    EXPECT_EQ(XPath("count(/HighScores/*)"), "2");
    // Each record holds exactly Player, Score1 and Score2.
    EXPECT_EQ(XPath("count(/HighScores/Record1/*)"), "3");
}

TEST_F(HighScoresStorageTest, AFolderThatCannotBeWrittenKeepsTheDocumentStoredBefore)
{
    const HighScoresRegistrator registrator;
    registrator.AddNewRecord(ScoreRecord("Before", {60, 10}));
    // Kept byte for byte, so the comparison after the failed store detects any rewrite.
    const std::string before = test::ReadFileBytes(DocumentPath());
    ASSERT_NE(before.find("Before"), std::string::npos);

    const std::string folder = DefaultPlayerDataStorage().GetDataDirectory();
    // Mode 0555 removes write permission for everyone, but root would still write without the
    // capability scope below.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    {
        ScopedWithoutPermissionOverride noOverride;
        const std::string probe = folder + "/probe";
        // The probe confirms that the folder really refuses new files before the real store is
        // tried. Otherwise the later checks could pass with nothing having been refused.
        const int file = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(file, -1) << "the folder stays writable";
        // This store has to fail, since no file can be created or replaced in the folder.
        registrator.AddNewRecord(ScoreRecord("After", {30, 10}));
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);

    EXPECT_EQ(test::ReadFileBytes(DocumentPath()), before);
    // ls -A also lists hidden entries, so a leftover temporary file from the failed write would
    // show here.
    EXPECT_EQ(StandardOutput("ls -A " + QuoteForShell(folder)), "HighScores.dat\n");
    RefCounterPtr<HighScoresTable> table;
    registrator.GetHighScoresTable(table);
    // One record means "After" did not enter the table the registrator hands back.
    EXPECT_EQ(table->GetRecordCount(), 1u);
}

} // namespace
} // namespace zyn
