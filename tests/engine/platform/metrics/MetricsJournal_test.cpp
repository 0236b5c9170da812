#include "engine/platform/metrics/MetricsJournal.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zyn::impl {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

TEST(MetricsJournalTest, TheEventsAfterTheLastSentLineAreUnsent)
{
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
    EXPECT_THAT(MetricsJournal::FindUnsentEvents(journal + "\nt\tSent\t3\n"), IsEmpty());
}

TEST(MetricsJournalTest, AnArgumentStaysOnItsLineAndInItsField)
{
    test::TempFolder folder;
    const MetricsJournal journal(folder / "deeper/still/app.log");
    ASSERT_TRUE(journal.Append("TrackEvent", {"tab\there", "line\nbreak\r\\"}));
    ASSERT_TRUE(journal.Append("Stop", {}));
    EXPECT_THAT(test::ReadFileBytes(journal.GetPath()),
        MatchesRegex("[0-9T:Z-]{20}\tTrackEvent\ttab\\\\there\tline\\\\nbreak\\\\r\\\\\\\\\n[0-9T:Z-]{20}\tStop\n"));
    EXPECT_THAT(journal.ReadUnsentEvents(), ElementsAre(::testing::HasSubstr("tab\\there")));
    EXPECT_FALSE(MetricsJournal(journal.GetPath() + "/inside.log").Append("Stop", {})) << "a file is in the way";
}

} // namespace
} // namespace zyn::impl
