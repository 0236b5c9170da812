#include "game/ui/FadeShieldScreen.h"

#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/screens/CursorManager.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TText.h"
#include "game/ui/FadeAnimator.h"

#include "support/CursorLog.h"
#include "support/InGamePopupData.h"
#include "support/ScreenSetup.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;

constexpr float c_Frame = 0.05f;

class FadeLog : public FadeShieldEventSink {
public:
    void OnFadeShieldChanged(FadeShieldScreen &, bool active) override { events.push_back(active); }
    std::vector<bool> events;
};

// A shield over a probe screen on the 800 x 600 window, with a cursor back end that notes the
// cursors asked for.
class FadeShieldTest : public ::testing::Test {
protected:
    explicit FadeShieldTest(const std::string & parameters = std::string())
    {
        zyn::test::WriteInGamePopupData(data, parameters);
        setup.reset(new zyn::test::ScreenSetup);
        owner = new zyn::test::ProbeScreen(*setup->context, "owner");
        shield = new FadeShieldScreen(*owner);
        // Shown as the game screen shows it, its clock runs.
        shield->SetActive(true);
        shield->AddSink(log);
        setup->context->GetCursorManager().SetCursorManagerImpl(nullptr, &cursors);
    }
    ~FadeShieldTest() override
    {
        setup->context->GetCursorManager().SetCursorManagerImpl(&cursors, nullptr);
        shield->RemoveSink(log);
    }

    FadeAnimator & Animator() const { return shield->GetAnimator(); }
    void Frame() const
    {
        setup->AdvanceClocks(c_Frame);
        shield->CalcScene();
    }
    // Frames until the fade is over.
    int RunFade() const
    {
        int frames = 0;
        while (!Animator().IsOver() && frames < 1000) {
            Frame();
            ++frames;
        }
        return frames;
    }

    zyn::test::LocationDataFolder data;
    std::unique_ptr<zyn::test::ScreenSetup> setup;
    RefCounterPtr<zyn::test::ProbeScreen> owner;
    RefCounterPtr<FadeShieldScreen> shield;
    FadeLog log;
    zyn::test::CursorLog cursors;
};

// At the default second, twenty frames of 0.05 s cover the window in opaque black; the fade
// ends, once, in the frame after, and the covered shield keeps the standard cursor. The
// loading text follows the cube of the cover's alpha.
TEST_F(FadeShieldTest, AFadeOutCoversTheWindowAndEndsOnTheFrameAfter)
{
    Animator().StartFadeOut(FadeAnimator::c_Black, true, 0.0f);
    EXPECT_EQ(log.events, std::vector<bool>{true});
    EXPECT_FALSE(Animator().IsDone());
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_NEAR(Animator().GetAlpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(Animator().GetLoadingText().GetText().GetAlpha(zyn::e_ValueTerm::Term0), 0.125f, 1e-5f);
    EXPECT_EQ(Animator().GetCover().GetColor(), zyn::Color(0, 0, 0, 127));
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(Animator().GetAlpha(), 1.0f);
    EXPECT_EQ(Animator().GetCover().GetColor(), zyn::Color::Black());
    EXPECT_EQ(Animator().GetCover().GetPlacementRect(true), zyn::RectT<float>(0, 0, 800, 600));
    EXPECT_EQ(Animator().GetDirection(), 1);
    EXPECT_TRUE(cursors.names.empty());

    Frame();
    EXPECT_TRUE(Animator().IsDone());
    EXPECT_EQ(log.events, (std::vector<bool>{true, false}));
    Frame();
    EXPECT_EQ(log.events, (std::vector<bool>{true, false}));
    EXPECT_EQ(cursors.names, (std::vector<std::string>{"CursorStd", "CursorStd"}));
}

// A fade in from a transparent shield is over at its first frame, with its end event; the
// script's "fade" is done only after both fades of a fade out and a fade in.
TEST_F(FadeShieldTest, TheFadeIsDoneOnlyAfterEachStartedFade)
{
    Animator().StartFadeIn(0.0f);
    EXPECT_EQ(RunFade(), 1);
    EXPECT_EQ(log.events, (std::vector<bool>{true, false}));

    Animator().StartFadeOut(0xFFFFFFFFu, false, 0.5f);
    EXPECT_EQ(RunFade(), 11);
    EXPECT_EQ(Animator().GetCover().GetColor(), zyn::Color::White());
    Animator().StartFadeIn(2.0f);
    EXPECT_EQ(std::string(Animator().GetName()), "fade");
    EXPECT_FALSE(Animator().IsDone());
    // Forty steps of 0.025 may leave a rounding rest for one more.
    EXPECT_NEAR(RunFade(), 41, 1);
    EXPECT_TRUE(Animator().IsDone());
    EXPECT_EQ(Animator().GetAlpha(), 0.0f);
    EXPECT_EQ(log.events, (std::vector<bool>{true, false, true, false, true, false}));
}

// The shield only draws: a covered window still passes the keys to the screen below.
TEST_F(FadeShieldTest, TheCoveredShieldTakesNoInput)
{
    owner->SetActive(true);
    Animator().StartFadeOut(FadeAnimator::c_Black, false, 0.1f);
    RunFade();
    ASSERT_EQ(Animator().GetAlpha(), 1.0f);
    zyn::KeyboardInput & keyboard = setup->window->GetKeyboardInput();
    keyboard.FireKeyDown(zyn::e_Key::Escape, false);
    keyboard.FireKeyUp(zyn::e_Key::Escape);
    EXPECT_EQ(owner->keys, std::vector<std::string>{"Escape"});
}

class BadDurationTest : public FadeShieldTest {
protected:
    BadDurationTest()
        : FadeShieldTest("<Effects><LocationFade><DefaultFadeDuration>-2</DefaultFadeDuration></LocationFade></Effects>")
    {
    }
};

TEST_F(BadDurationTest, ADefaultDurationNotAboveZeroIsOneSecond)
{
    EXPECT_EQ(Animator().GetDefaultDuration(), 1.0f);
}

TEST(FadeShieldWithoutTextTest, AMissingLoadingTextFailsTheConstruction)
{
    zyn::test::LocationDataFolder data;
    data.WriteProjectSettings("<Screens/>");
    zyn::test::ScreenSetup setup;
    const RefCounterPtr<zyn::test::ProbeScreen> owner(new zyn::test::ProbeScreen(*setup.context, "owner"));
    EXPECT_THROW(RefCounterPtr<FadeShieldScreen>(new FadeShieldScreen(*owner)), zyn::Exception);
}

} // namespace
} // namespace TarnelCore
