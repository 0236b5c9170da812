#include "engine/graphics/renderer/Renderer.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/BlackScreen.h"
#include "engine/standard_screens/BlackScreenProgressIndicator.h"
#include "engine/standard_screens/LoadingScreen.h"
#include "engine/standard_screens/LoadingScreenProgressIndicator.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"

#include "support/LogCapture.h"
#include "support/ManualGraphicsTime.h"
#include "support/ScreenSetup.h"
#include "support/StandardScreenData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Counts the redraws that long steps ask for.
class RedrawCounter : public GameContextEventSink {
public:
    void OnRerender(GameContext &, float) override { ++count; }
    int count = 0;
};

class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest() { setup.context->GetEvents().AddSink(redraws); }
    ~LoadingScreenTest() override
    {
        setup.context->GetEvents().RemoveSink(redraws);
        manager->ReleaseScreens();
    }

    ScreenRefCounterPtr<LoadingScreen> Loading() const
    {
        ScreenRefCounterPtr<LoadingScreen> screen;
        EXPECT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Loading, screen));
        return screen;
    }
    bool IsMainScreen(const Screen & screen) const
    {
        ScreenRefCounterPtr<Screen> main;
        return manager->GetMainScreen(main) && main.Get() == &screen;
    }

    test::StandardScreenData game;
    test::ManualGraphicsTime time;
    test::ScreenSetup setup{PointT<int>(640, 480)};
    RefCounterPtr<ScreenManager> manager{new ScreenManager(*setup.context, nullptr)};
    RedrawCounter redraws;
};

// Progress is kept within [0, 1]; the ends always redraw, values between them at most once
// in a tenth of a second; a value that is no number leaves the progress as it was.
TEST_F(LoadingScreenTest, ProgressIsClampedAndRedrawsAreRationed)
{
    const ScreenRefCounterPtr<LoadingScreen> loading = Loading();
    EXPECT_EQ(loading->GetProgress(), 0.0f);
    const struct {
        double advance;
        float value;
        float stored;
        int redraws;
    } steps[] = {
        {0.0, 1.7f, 1.0f, 1},  {0.0, -0.2f, 0.0f, 2}, {0.05, 0.5f, 0.5f, 2}, {0.04, 0.6f, 0.6f, 2},
        {0.0, 1.0f, 1.0f, 3},  {0.0, 0.0f, 0.0f, 4},  {0.1, 0.3f, 0.3f, 5},  {0.02, 0.4f, 0.4f, 5},
        {0.2, std::nanf(""), 0.4f, 5},
    };
    for (const auto & step : steps) {
        time.Advance(step.advance);
        loading->SetProgress(step.value);
        EXPECT_EQ(loading->GetProgress(), step.stored) << step.value;
        EXPECT_EQ(redraws.count, step.redraws) << step.value;
    }
}

// The description's background colour stands; without one the screen is cleared to opaque
// black. The empty bar is drawn before the full one whatever the description's order.
TEST_F(LoadingScreenTest, BackgroundAndBarOrder)
{
    const ScreenRefCounterPtr<LoadingScreen> loading = Loading();
    EXPECT_EQ(loading->GetBackgroundColor(), Color(0, 0, 0, 255));
    const auto & objects = loading->GetObjects().GetObjectVector();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->GetObjectName(), "ProgressBarEmpty");
    EXPECT_EQ(objects[1]->GetObjectName(), "ProgressBarFull");

    game.Edit("xml/framework.xml", "<ProgressDirection>", "<BackgroundColor>102030FF</BackgroundColor><ProgressDirection>");
    manager->GetStandardScreens().ClearCachedScreens();
    EXPECT_EQ(Loading()->GetBackgroundColor(), Color(0x10, 0x20, 0x30, 255));
}

// Shown as a popup, the loading screen closes through its close transition when the last copy
// of the progress goes; shown as the main screen it stays.
TEST_F(LoadingScreenTest, APopupClosesWithTheProgressAndAMainScreenStays)
{
    game.Edit("xml/framework.xml", "<ProgressDirection>",
              "<CloseTransition><Type>Fade</Type><Duration>0.2</Duration></CloseTransition><ProgressDirection>");
    const auto frames = [this](int count) {
        for (int i = 0; i < count; ++i) {
            time.Advance(0.05);
            setup.AdvanceClocks(0.05f);
            manager->GetRootScreen()->CalcScene();
        }
    };
    const ScreenRefCounterPtr<LoadingScreen> loading = Loading();
    std::vector<std::string> log;
    test::ScreenEventLog events(log);
    loading->GetEvents().AddSink(events);
    {
        const ProgressInfo progress = LoadingScreenProgress(*manager, false, "popup");
        EXPECT_TRUE(loading->IsActive());
        const ProgressInfo copy = progress.GetSubProgress(0.0f, 0.5f, "half");
        copy.SetProgress(1.0f);
        EXPECT_EQ(loading->GetProgress(), 0.5f);
        EXPECT_THAT(log, Not(Contains("?:OnScreenDeactivate")));
    }
    EXPECT_FALSE(loading->IsActive());
    frames(1);
    EXPECT_THAT(log, Contains("?:OnScreenTransitionStarted (close)"));
    EXPECT_THAT(log, Not(Contains("?:OnScreenTransitionOver (close)")));
    frames(8);
    EXPECT_THAT(log, Contains("?:OnScreenTransitionOver (close)"));

    log.clear();
    {
        const ProgressInfo progress = LoadingScreenProgress(*manager, true, "main");
        EXPECT_EQ(loading->GetProgress(), 0.0f);
        EXPECT_TRUE(IsMainScreen(*loading));
    }
    manager->WaitTransitionsEnd();
    EXPECT_TRUE(IsMainScreen(*loading));
    EXPECT_TRUE(loading->IsActive());
    EXPECT_THAT(log, Not(Contains("?:OnScreenHide")));
    loading->GetEvents().RemoveSink(events);
}

// Without a loading description the progress goes nowhere and nothing fails.
TEST_F(LoadingScreenTest, WithoutADescriptionProgressIsDropped)
{
    game.Edit("xml/framework.xml", "<Loading>", "<Waiting>");
    game.Edit("xml/framework.xml", "</Loading>", "</Waiting>");
    const ProgressInfo progress = LoadingScreenProgress(*manager, true, "nothing");
    progress.SetProgress(0.5f);
    progress.SetProgress(1.0f);
    ScreenRefCounterPtr<Screen> main;
    EXPECT_FALSE(manager->GetMainScreen(main));
    EXPECT_EQ(redraws.count, 0);
}

// Once the game is being closed, the loading screen's next frame throws the quit exception,
// which carries no failure: nothing is logged as an exception.
TEST_F(LoadingScreenTest, ClosingTheGameEndsTheLongStepQuietly)
{
    const ProgressInfo progress = LoadingScreenProgress(*manager, true, "closing");
    const ScreenRefCounterPtr<LoadingScreen> loading = Loading();
    test::LogCapture log;
    setup.context->QuitGameLoop();
    EXPECT_THROW(loading->CalcScene(), impl::QuitException);
    EXPECT_THROW(progress.SetProgress(1.0f), impl::QuitException);
    EXPECT_THROW(manager->ShowMainScreen(*loading, true, 0.0), impl::QuitException);
    EXPECT_EQ(log.Count(e_LogRecord::Exception), 0u);
    setup.context->RestartGameLoop();
}

// The black screen becomes the main screen and its loop ends as soon as it is on show; it
// clears the frame to opaque black.
TEST_F(LoadingScreenTest, TheBlackScreenIsShownAndClearsToBlack)
{
    const ProgressInfo progress = LoadingBlackScreen(*manager, "black");
    ScreenRefCounterPtr<Screen> main;
    ASSERT_TRUE(manager->GetMainScreen(main));
    EXPECT_NE(dynamic_cast<BlackScreen *>(main.Get()), nullptr);
    EXPECT_FALSE(main->IsScreenLoopRunning());
    setup.renderer->ClearLogs();
    main->RenderScene();
    std::vector<Color> clears;
    for (const auto & call : setup.renderer->GetCallLog()) {
        if (call.call == impl::RecordingRenderer::e_Call::Clear) {
            clears.push_back(call.color);
        }
    }
    EXPECT_THAT(clears, ::testing::ElementsAre(Color(0, 0, 0, 255)));
    EXPECT_TRUE(setup.renderer->GetDrawLog().empty());
    progress.SetProgress(1.0f);
}

} // namespace
} // namespace zyn
