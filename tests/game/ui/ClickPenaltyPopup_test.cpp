#include "game/ui/ClickPenaltyPopup.h"

#include "engine/graphics/fonts/Text.h"
#include "engine/shell/Window.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/InGamePopupData.h"
#include "support/ScreenSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;

constexpr float c_Frame = 0.1f;

// The penalty popup over the in-game data, with a sound catalogue of its two cues, shown over
// an active probe that notes the keys it gets.
class ClickPenaltyPopupTest : public ::testing::Test {
protected:
    explicit ClickPenaltyPopupTest(const std::string & parameters = std::string())
    {
        zyn::test::WriteInGamePopupData(data, parameters);
        zyn::test::WriteSoundCatalogue(data, {"penalty_on", "penalty_off"});
        setup.reset(new zyn::test::ScreenSetup);
        below = new zyn::test::ProbeScreen(*setup->context, "below");
        below->SetActive(true);
        popup = new ClickPenaltyPopup(*setup->context, zyn::ProgressInfo::NoProgress());
        popup->GetObjects().GetTypedObject("Message", message);
        recorder.reset(new zyn::test::CueRecorder(setup->context->GetSound().CadiEngine()));
    }

    // Shows the popup as the in-game interface does, in a loop of its own here.
    void Show()
    {
        popup->InitScreenLoop(false);
        popup->SetActive(true);
        recorder->Poll();
    }
    void Frame()
    {
        setup->AdvanceClocks(c_Frame);
        popup->CalcScene();
    }
    void PressEscape() const
    {
        zyn::KeyboardInput & keyboard = setup->window->GetKeyboardInput();
        keyboard.FireKeyDown(zyn::e_Key::Escape, false);
        keyboard.FireKeyUp(zyn::e_Key::Escape);
    }
    std::string Text() const { return message->GetText().GetText(); }

    zyn::test::LocationDataFolder data;
    std::unique_ptr<zyn::test::ScreenSetup> setup;
    RefCounterPtr<zyn::test::ProbeScreen> below;
    RefCounterPtr<ClickPenaltyPopup> popup;
    RefCounterPtr<zyn::TText> message;
    std::unique_ptr<zyn::test::CueRecorder> recorder;
};

// Five seconds count down in whole seconds, rounded up, while every key goes to the popup,
// which ignores Escape; at 0 the loop ends with ok and the screen below gets the keys again.
// The cues sound at the start and at the end.
TEST_F(ClickPenaltyPopupTest, CountsDownWhileHoldingAllInput)
{
    Show();
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"penalty_on"});
    std::vector<std::string> shown;
    int frames = 0;
    while (popup->IsScreenLoopRunning() && frames < 100) {
        PressEscape();
        Frame();
        ++frames;
        if (shown.empty() || shown.back() != Text()) {
            shown.push_back(Text());
        }
        if (frames == 8) {
            EXPECT_NEAR(popup->GetTimeLeft(), 4.2f, 0.001f);
            EXPECT_EQ(Text(), "Wait 5");
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Wait 5", "Wait 4", "Wait 3", "Wait 2", "Wait 1"}));
    EXPECT_NEAR(frames, 50, 1);
    EXPECT_EQ(popup->GetModalResult(), zyn::e_ModalResult::Ok);
    EXPECT_TRUE(below->keys.empty());

    PressEscape();
    EXPECT_EQ(below->keys, std::vector<std::string>{"Escape"});
    popup->SetActive(false);
    recorder->Poll();
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"penalty_on", "penalty_off"}));
}

class ZeroPenaltyTest : public ClickPenaltyPopupTest {
protected:
    ZeroPenaltyTest() : ClickPenaltyPopupTest("<GameParameters><ClickPenalty><PenaltyTime>0</PenaltyTime></ClickPenalty></GameParameters>") {}
};

TEST_F(ZeroPenaltyTest, APenaltyTimeOfZeroEndsOnTheFirstFrame)
{
    Show();
    Frame();
    EXPECT_FALSE(popup->IsScreenLoopRunning());
    EXPECT_LE(popup->GetTimeLeft(), 0.0f);
    PressEscape();
    EXPECT_EQ(below->keys, std::vector<std::string>{"Escape"});
}

} // namespace
} // namespace TarnelCore
