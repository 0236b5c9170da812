#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/LoadingScreen.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/standard_screens/StandardScreens.h"

#include "support/LogCapture.h"
#include "support/ScreenSetup.h"
#include "support/StandardScreenData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// Writes down every value it is given.
class RecordingIndicator : public ProgressIndicator {
public:
    void SetProgress(float progress) override { values.push_back(progress); }
    std::vector<float> values;
};

class StandardScreensTest : public ::testing::Test {
protected:
    ~StandardScreensTest() override { manager->ReleaseScreens(); }

    StandardScreens & Screens() const { return manager->GetStandardScreens(); }
    Screen * Get(e_StandardScreenType type) const
    {
        ScreenRefCounterPtr<Screen> screen;
        return Screens().GetScreen(type, screen) ? screen.Get() : nullptr;
    }
    // The info lines that tell of a missing description.
    static std::vector<std::string> NotFoundLines(const test::LogCapture & log)
    {
        std::vector<std::string> lines;
        for (const auto & record : log.Records()) {
            if (record.first == e_LogRecord::Info && record.second.rfind("Standard screen", 0) == 0) {
                lines.push_back(record.second);
            }
        }
        return lines;
    }

    test::StandardScreenData game;
    test::ScreenSetup setup;
    RefCounterPtr<ScreenManager> manager{new ScreenManager(*setup.context, nullptr)};
};

// Every request hands out the cached screen until the cache is cleared.
TEST_F(StandardScreensTest, TheSameScreenComesBackUntilTheCacheIsCleared)
{
    Screen * message = Get(e_StandardScreenType::Message);
    ASSERT_NE(message, nullptr);
    EXPECT_NE(dynamic_cast<MessageScreen *>(message), nullptr);
    EXPECT_EQ(Get(e_StandardScreenType::Message), message);
    ScreenRefCounterPtr<LoadingScreen> loading;
    ASSERT_TRUE(Screens().GetScreen(e_StandardScreenType::Loading, loading));
    EXPECT_EQ(Get(e_StandardScreenType::Loading), loading.Get());

    const ScreenRefCounterPtr<Screen> held(message);
    Screens().ClearCachedScreens();
    EXPECT_NE(Get(e_StandardScreenType::Message), message);
    EXPECT_NE(Get(e_StandardScreenType::Loading), loading.Get());
}

// Types outside the table, negative ones included, answer false; a missing description says
// so in the log on every request.
TEST_F(StandardScreensTest, MissingScreensAnswerFalse)
{
    for (const int type : {-1, -1000, 10, 11}) {
        EXPECT_EQ(Get(static_cast<e_StandardScreenType>(type)), nullptr) << type;
    }
    game.Edit("xml/framework.xml", "<Message>", "<Note>");
    game.Edit("xml/framework.xml", "</Message>", "</Note>");
    test::LogCapture log;
    EXPECT_EQ(Get(e_StandardScreenType::Message), nullptr);
    EXPECT_EQ(Get(e_StandardScreenType::Message), nullptr);
    EXPECT_THAT(NotFoundLines(log), ElementsAre("Standard screen is not found: framework/Popups/Message.",
                                                "Standard screen is not found: framework/Popups/Message."));
}

// The typed request answers false for a screen of another class and keeps it cached.
TEST_F(StandardScreensTest, TypedRequestsCheckTheClass)
{
    Screen * message = Get(e_StandardScreenType::Message);
    ScreenRefCounterPtr<LoadingScreen> loading;
    EXPECT_FALSE(Screens().GetScreen(e_StandardScreenType::Message, loading));
    EXPECT_TRUE(loading.IsNull());
    EXPECT_EQ(Get(e_StandardScreenType::Message), message);
    ScreenRefCounterPtr<MessageScreen> typed;
    EXPECT_TRUE(Screens().GetScreen(e_StandardScreenType::Message, typed));
    EXPECT_EQ(typed.Get(), message);
}

// A new root serves the screens built afterwards; cached ones stay.
TEST_F(StandardScreensTest, ANewRootServesNewScreensOnly)
{
    Screen * message = Get(e_StandardScreenType::Message);
    Screens().SetStandardScreensXml("other");
    test::LogCapture log;
    EXPECT_EQ(Get(e_StandardScreenType::Message), message);
    EXPECT_EQ(Get(e_StandardScreenType::Loading), nullptr);
    EXPECT_THAT(NotFoundLines(log), ElementsAre("Standard screen is not found: other/Screens/Loading."));
}

// Preloading hands each type its share of the progress in order, the missing ones included,
// and reports the whole at the end.
TEST_F(StandardScreensTest, PreloadingReportsTheSharesInOrder)
{
    const RefCounterPtr<RecordingIndicator> all(new RecordingIndicator);
    Screens().PreloadScreens(ProgressInfo(all.Get(), "all"));
    ASSERT_FALSE(all->values.empty());
    EXPECT_TRUE(std::is_sorted(all->values.begin(), all->values.end()));
    for (const float value : all->values) {
        // Every type but the credits (9), which the data does not describe, is built.
        EXPECT_TRUE(value <= 0.9001f || value == 1.0f) << value;
    }
    EXPECT_NE(std::find_if(all->values.begin(), all->values.end(), [](float v) { return std::abs(v - 0.1f) < 1e-4f; }),
              all->values.end());
    EXPECT_NE(std::find_if(all->values.begin(), all->values.end(), [](float v) { return std::abs(v - 0.5f) < 1e-4f; }),
              all->values.end());
    EXPECT_EQ(all->values.back(), 1.0f);
    EXPECT_NE(Get(e_StandardScreenType::Loading), nullptr);

    Screens().ClearCachedScreens();
    const e_StandardScreenType listed[] = {e_StandardScreenType::Message, e_StandardScreenType::Loading};
    const RefCounterPtr<RecordingIndicator> two(new RecordingIndicator);
    Screens().PreloadScreens(listed, 2, ProgressInfo(two.Get(), "two"));
    ASSERT_GE(two->values.size(), 3u);
    EXPECT_TRUE(std::is_sorted(two->values.begin(), two->values.end()));
    EXPECT_NE(std::find(two->values.begin(), two->values.end(), 0.5f), two->values.end());
    EXPECT_EQ(two->values.back(), 1.0f);

    const RefCounterPtr<RecordingIndicator> none(new RecordingIndicator);
    Screens().PreloadScreens(listed, 0, ProgressInfo(none.Get(), "none"));
    EXPECT_THAT(none->values, ElementsAre(1.0f));
}

} // namespace
} // namespace zyn
