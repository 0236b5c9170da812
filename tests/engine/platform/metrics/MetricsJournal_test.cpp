/*
 * Checks a text journal of metrics lines, each a timestamp, a tab, an event name and tab-separated
 * arguments. The first test feeds a journal string straight to the static FindUnsentEvents. The
 * others write through Append to a file in a temporary folder and read it back, or plant another
 * kind of file at the journal's path first and expect Append to refuse it.
 */
#include "engine/platform/metrics/MetricsJournal.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace zyn::impl {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

TEST(MetricsJournalTest, TheEventsAfterTheLastSentLineAreUnsent)
{
    // Only TrackEvent and TrackEventValue lines after the last Sent line count. The SendData and
    // SendFailed lines, the line without tabs, the empty line and the TrackEventX line are passed
    // over, and a last line with no newline still counts.
    const std::string journal = "t\tStart\tdemo\t1.0\n"
                                "t\tTrackEvent\tevent\tA\n"
                                "t\tSendData\n"
                                "t\tSent\t1\n"
                                "t\tTrackEvent\tevent\tB\n"
                                "t\tSendData\n"
                                "t\tSendFailed\tCouldn't connect to server\n"
                                "garbage without tabs\n"
                                "t\tTrackEventValue\tTwo\ta\tb\n"
                                "\n"
                                "t\tTrackEventX\tevent\tC\n"
                                "t\tTrackEvent\tevent\tlast line without newline";
    EXPECT_THAT(MetricsJournal::FindUnsentEvents(journal),
        ElementsAre("t\tTrackEvent\tevent\tB", "t\tTrackEventValue\tTwo\ta\tb",
            "t\tTrackEvent\tevent\tlast line without newline"));
    // A Sent line added at the very end leaves nothing after it, so no event is left unsent.
    EXPECT_THAT(MetricsJournal::FindUnsentEvents(journal + "\nt\tSent\t3\n"), IsEmpty());
}

TEST(MetricsJournalTest, AnArgumentStaysOnItsLineAndInItsField)
{
    test::TempFolder folder;
    // The folders deeper/still do not exist yet; Append succeeding shows it makes them.
    const MetricsJournal journal(folder / "deeper/still/app.log");
    ASSERT_TRUE(journal.Append("TrackEvent", {"tab\there", "line\nbreak\r\\"}));
    ASSERT_TRUE(journal.Append("Stop", {}));
    // Each line opens with 20 characters of digits, dashes, colons, T and Z. A tab, newline,
    // carriage return or backslash inside an argument comes out as a backslash and a letter (a
    // backslash doubled), so no argument can add a field or a line. An event with no arguments is
    // its name alone.
    EXPECT_THAT(test::ReadFileBytes(journal.GetPath()),
        MatchesRegex("[0-9T:Z-]{20}\tTrackEvent\ttab\\\\there\tline\\\\nbreak\\\\r\\\\\\\\\n[0-9T:Z-]{20}\tStop\n"));
    // Only the TrackEvent line comes back, still escaped; the Stop line is no event.
    EXPECT_THAT(journal.ReadUnsentEvents(), ElementsAre(::testing::HasSubstr("tab\\there")));
    // The path lies under a regular file, so no folder can be made there and Append reports false
    // instead of throwing.
    EXPECT_FALSE(MetricsJournal(journal.GetPath() + "/inside.log").Append("Stop", {})) << "a file is in the way";
}

// The journal is written only as a file of its own: in place of a hard link, a symbolic link
// (also one that leads nowhere yet) or a FIFO, nothing is written, waited on or made elsewhere,
// and the outside file keeps its bytes.
TEST(MetricsJournalTest, NothingIsWrittenThroughAnotherName)
{
    const struct {
        const char * name;
        std::function<int(const std::string & outside, const std::string & journal)> plant;
    } cases[] = {
        {"a hard link", [](const std::string & outside, const std::string & journal) {
             return ::link(outside.c_str(), journal.c_str());
         }},
        {"a symbolic link", [](const std::string & outside, const std::string & journal) {
             return ::symlink(outside.c_str(), journal.c_str());
         }},
        {"a symbolic link to no file yet", [](const std::string & outside, const std::string & journal) {
             return ::symlink((outside + ".new").c_str(), journal.c_str());
         }},
        {"a FIFO", [](const std::string &, const std::string & journal) { return ::mkfifo(journal.c_str(), 0600); }},
    };
    for (const auto & c : cases) {
        test::TempFolder folder;
        const std::string outside = folder / "outside.txt";
        test::WriteFileBytes(outside, "outside\n");
        const MetricsJournal journal(folder / "app.log");
        // plant returns the POSIX call's result, 0 on success; a fresh folder per case keeps one
        // case's planted name away from the next.
        ASSERT_EQ(c.plant(outside, journal.GetPath()), 0) << c.name;
        EXPECT_FALSE(journal.Append("Stop", {})) << c.name;
        EXPECT_EQ(test::ReadFileBytes(outside), "outside\n") << c.name << " was written through";
        // The dangling symbolic link points at outside.txt.new, so following it would create that
        // file.
        EXPECT_FALSE(std::filesystem::exists(outside + ".new")) << c.name << " made a file elsewhere";
    }
}

} // namespace
} // namespace zyn::impl
