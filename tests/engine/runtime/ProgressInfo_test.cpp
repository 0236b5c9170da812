/*
 * Tests progress reports. A sub-report maps its 0 to 1 fraction into its parent's range, through
 * any depth, before the indicator sees it. In debug mode the outermost named report prints a
 * timing tree once. A wait indicator has its window handle messages when it starts and when it
 * ends.
 */
#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/screens/WaitProgressIndicator.h"

#include "support/ScreenSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Records every value passed to the indicator.
class RecordingIndicator : public ProgressIndicator {
public:
    void SetProgress(float progress) override { values.push_back(progress); }
    std::vector<float> values;
};

TEST(ProgressInfoTest, SubReportsMapTheirFractionsIntoTheirParentsRange)
{
    RefCounterPtr<RecordingIndicator> indicator(new RecordingIndicator);
    const ProgressInfo whole(indicator.Get(), "whole");
    const ProgressInfo second = whole.GetSubProgress(0.5f, 1.0f, "second");
    const ProgressInfo quarter = second.GetSubProgress(0.0f, 0.5f, "quarter");
    quarter.SetProgress(0.5f);
    second.SetProgress(1.0f);
    // Quarter covers 0 to 0.5 of second, which covers 0.5 to 1 of whole. 0.5 in quarter is 0.25 in
    // second, and 0.5 + 0.25 × 0.5 = 0.625. 1.0 in second is 1.0.
    EXPECT_THAT(indicator->values, ElementsAre(0.625f, 1.0f));
}

// In debug mode the outermost named report prints the timing tree when it ends: every line
// gives its share of its parent's range, and every sub-report's share of the time replaces
// its placeholder.
TEST(ProgressInfoTest, DebugModePrintsATimingTreeOnce)
{
    // The Init with false after the capture restores the setting for later tests.
    RuntimeEnvironment::Init(true, false);
    testing::internal::CaptureStdout();
    {
        // No indicator here: only the timing output is checked.
        const ProgressInfo whole(nullptr, "Load");
        {
            const ProgressInfo first = whole.GetSubProgress(0.0f, 0.25f, "First");
            first.SetProgress(1.0f);
        }
        // Second is still in scope when whole reaches 1.0, so it counts as running.
        const ProgressInfo second = whole.GetSubProgress(0.25f, 1.0f, "Second");
        whole.SetProgress(1.0f);
    }
    const std::string output = testing::internal::GetCapturedStdout();
    RuntimeEnvironment::Init(false, false);
    EXPECT_THAT(output, StartsWith("Progress Report\nLoad 100% : "));
    EXPECT_THAT(output, HasSubstr("\n  First 25% : "));
    // Searching from position 1 finds no second header.
    EXPECT_EQ(output.find("Progress Report", 1), std::string::npos) << output;
    // The outermost line keeps its placeholder; the sub-report's is replaced by a number.
    EXPECT_EQ(output.find("%percent"), output.rfind("%percent")) << output;
    EXPECT_EQ(output.find("Second"), std::string::npos) << "a report still running is not listed";
}

// Counts how often the context's message handling runs.
class ProcessMessagesCounter : public GameContextEventSink {
public:
    void OnProcessMessages(GameContext &) override { ++count; }
    int count = 0;
};

TEST(WaitProgressIndicatorTest, TheWindowHandlesItsMessagesAtTheStartAndTheEnd)
{
    test::ScreenSetup setup;
    ProcessMessagesCounter counter;
    setup.context->GetEvents().AddSink(counter);
    {
        const ProgressInfo progress(new WaitProgressIndicator(*setup.context), "wait");
        // Constructing the indicator has already handled messages once.
        EXPECT_EQ(counter.count, 1);
        progress.SetProgress(1.0f);
    }
    // Reaching the end of the report handled them a second time.
    EXPECT_EQ(counter.count, 2);
    setup.context->GetEvents().RemoveSink(counter);
}

} // namespace
} // namespace zyn
