/*
 * Drives a TButton through a ControlScene with simulated mouse moves, presses, releases and timed
 * frames, then checks its state, the events its sinks receive, the info log lines, cursor
 * requests, fades and caption placement. The ButtonLog sink turns each event into a line, so a
 * test can compare a whole event order at once. The fixture writes the normal, mouse-over and
 * pressed pictures, and Make builds the button from extra keys and attaches the sink. A test that
 * calls Make twice first removes the sink from the old button. The fade checks follow from the
 * seconds passed to each Frame call.
 */
#include "engine/controls/TButton.h"
#include "engine/screens/CursorManager.h"

#include "support/ControlScene.h"
#include "support/CursorLog.h"
#include "support/LogCapture.h"
#include "support/TestPictures.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// Writes every button event as a line.
class ButtonLog : public TButtonEventSink {
public:
    // The state is logged as its integer value: the tests show Normal as 0, MouseOver as 1 and
    // Pressed as 3.
    void OnButtonStateChanged(TButton &, e_TButtonState state) override
    {
        lines.push_back("State " + std::to_string(static_cast<int>(state)));
    }
    void OnButtonClick(TButton &) override { lines.push_back("Click"); }
    void OnButtonRightClick(TButton &) override { lines.push_back("RightClick"); }
    void OnButtonClickEx(TButton &, e_MouseButton button) override
    {
        lines.push_back("ClickEx " + MouseInput::GetButtonName(button));
    }
    void OnButtonLongPress(TButton &) override { lines.push_back("LongPress"); }

    std::vector<std::string> lines;
};

// A 40 x 20 button "OK" at (100, 100) with normal, mouse-over and pressed pictures.
class TButtonTest : public ::testing::Test {
protected:
    TButtonTest()
    {
        scene.WriteImage("gfx/ok_s", 40, 20, Color::Red());
        scene.WriteImage("gfx/ok_m", 40, 20, Color::Green());
        scene.WriteImage("gfx/ok_p", 40, 20, Color::Blue());
    }
    // Detaches the sink while the button and the log both still exist; button is empty only if
    // Make was never called.
    ~TButtonTest() override
    {
        if (button) {
            button->RemoveSink(log);
        }
    }

    void Make(const std::string & keys = std::string())
    {
        // Extra keys go inside the OK node, after Source and Position.
        SettingsNode & node = scene.Node("<TButton><OK><Source>gfx/ok</Source><Position>100, 100</Position>" + keys +
                                             "</OK></TButton>",
                                         "OK");
        // Assigning drops any earlier button, which is why tests that call Make again first remove
        // the sink from the old one.
        button = new TButton(*scene.screen, node);
        button->AddSink(log);
        scene.Frame({button.Get()});
    }
    // Hovers, presses and releases one button over the button.
    void ClickWith(e_MouseButton mouseButton)
    {
        scene.MoveTo(110, 110);
        scene.Press(mouseButton);
        scene.Release(mouseButton);
    }

    test::ControlScene scene;
    ButtonLog log;
    RefCounterPtr<TButton> button;
};

TEST_F(TButtonTest, LeftClickShowsTheLooksAndSignalsTheClickAndTheLogLine)
{
    Make();
    test::LogCapture records;
    scene.MoveTo(110, 110);
    EXPECT_EQ(button->GetButtonState(), e_TButtonState::MouseOver);
    scene.Press(e_MouseButton::Left);
    EXPECT_EQ(button->GetButtonState(), e_TButtonState::Pressed);
    scene.Release(e_MouseButton::Left);
    EXPECT_EQ(button->GetButtonState(), e_TButtonState::MouseOver);
    // On release the button signals ClickEx before Click, and only then returns to MouseOver.
    EXPECT_THAT(log.lines, ElementsAre("State 1", "State 3", "ClickEx Left", "Click", "State 1"));
    ASSERT_EQ(records.Count(e_LogRecord::Info), 1u);
    // A click writes exactly one info record, naming the mouse button and the button's id, the
    // node path TButton/OK.
    EXPECT_EQ(records.Records().back().second, "TButton click. Mouse: Left. Id: TButton/OK");
}

TEST_F(TButtonTest, HoveringAsksForTheAnimatedCursorEveryFrame)
{
    Make();
    test::CursorLog cursors;
    CursorManager & manager = scene.screen->GetCursorManager();
    // Installs the cursor log; the last line swaps the two arguments back, taking it out again
    // before cursors is destroyed.
    manager.SetCursorManagerImpl(nullptr, &cursors);
    scene.Frame({button.Get()}, 0.1f);
    EXPECT_TRUE(cursors.names.empty());
    scene.MoveTo(110, 110);
    scene.Frame({button.Get()}, 0.1f);
    scene.Frame({button.Get()}, 0.1f);
    // Nothing is asked for before hovering, then one animated-cursor request comes each frame over
    // the button.
    EXPECT_EQ(cursors.names, std::vector<std::string>(2, CursorManager::c_AnimatedName));
    manager.SetCursorManagerImpl(&cursors, nullptr);
}

TEST_F(TButtonTest, OtherButtonsAndGrayedButtonsSignalLess)
{
    struct Case {
        bool grayed;
        e_MouseButton mouseButton;
        std::vector<std::string> clicks;
        std::string logLine;
    } cases[] = {
        // A right press does not show Pressed, but its release clicks.
        {false, e_MouseButton::Right, {"ClickEx Right", "RightClick"}, "TButton click. Mouse: Right. Id: TButton/OK"},
        {false, e_MouseButton::Middle, {"ClickEx Middle"}, "TButton click. Mouse: Middle. Id: TButton/OK"},
        {true, e_MouseButton::Left, {"ClickEx Left"}, "TButton click. Mouse: Left. Grayed. Id: TButton/OK"},
    };
    // Each case builds a fresh button; at the end of the loop the sink is removed and the mouse
    // moved away, so the next case starts with a fresh hover.
    for (const Case & c : cases) {
        Make(c.grayed ? "<Grayed>1</Grayed>" : "");
        test::LogCapture records;
        scene.MoveTo(110, 110);
        scene.Press(c.mouseButton);
        EXPECT_NE(button->GetButtonState(), e_TButtonState::Pressed);
        // Lines from hovering and pressing are dropped, so only what the release signals is
        // compared.
        log.lines.clear();
        scene.Release(c.mouseButton);
        // A middle release gives only ClickEx, and a grayed left release also gives only ClickEx,
        // with "Grayed." added to its log line.
        EXPECT_EQ(log.lines, c.clicks);
        ASSERT_EQ(records.Count(e_LogRecord::Info), 1u);
        EXPECT_EQ(records.Records().back().second, c.logLine);
        button->RemoveSink(log);
        scene.MoveTo(0, 0);
    }
}

TEST_F(TButtonTest, OnlyAReleaseOverTheButtonClicks)
{
    Make();
    scene.MoveTo(300, 300);
    scene.Press(e_MouseButton::Left);
    scene.MoveTo(110, 110);
    // The press began outside, yet a release over the button still clicks once.
    scene.Release(e_MouseButton::Left);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Click"), 1);

    log.lines.clear();
    // The mouse is still at (110, 110), so this press lands on the button; leaving shows Pressed
    // then Normal, and the release away signals nothing.
    scene.Press(e_MouseButton::Left);
    scene.MoveTo(300, 300);
    scene.Release(e_MouseButton::Left);
    EXPECT_THAT(log.lines, ElementsAre("State 3", "State 0"));
}

TEST_F(TButtonTest, DisabledOrTransparentButtonsNeitherHitNorSignal)
{
    // Disabled and grayed together: no signals, and hit tests miss.
    Make("<Enabled>0</Enabled>");
    button->SetGrayed(true);
    ClickWith(e_MouseButton::Left);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(button->HitTest(PointT<int>(110, 110)));

    button->RemoveSink(log);
    // An alpha of 0.04 alone also makes hit tests miss and keeps the button silent.
    Make("<Alpha>0.04</Alpha>");
    EXPECT_FALSE(button->HitTest(PointT<int>(110, 110)));
    ClickWith(e_MouseButton::Left);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TButtonTest, HoldingSignalsALongPressEveryInterval)
{
    Make();
    scene.MoveTo(110, 110);
    scene.Press(e_MouseButton::Left);
    log.lines.clear();
    // Twelve frames of 0.1 seconds hold the button for 1.2 seconds, during which two long presses
    // are signalled.
    for (int frame = 0; frame < 12; ++frame) {
        scene.Frame({button.Get()}, 0.1f);
    }
    EXPECT_THAT(log.lines, ElementsAre("LongPress", "LongPress"));
    // A button disabled while held signals none.
    button->SetEnabled(false);
    log.lines.clear();
    for (int frame = 0; frame < 12; ++frame) {
        scene.Frame({button.Get()}, 0.1f);
    }
    EXPECT_TRUE(log.lines.empty());
    button->SetEnabled(true);

    // A button held down by the program never signals one.
    scene.Release(e_MouseButton::Left);
    scene.MoveTo(300, 300);
    // SetDepressed shows Pressed without any mouse press, and a button held this way signals no
    // long press.
    button->SetDepressed(true);
    log.lines.clear();
    for (int frame = 0; frame < 12; ++frame) {
        scene.Frame({button.Get()}, 0.1f);
    }
    EXPECT_EQ(button->GetButtonState(), e_TButtonState::Pressed);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TButtonTest, HoverCrossFadeReversesFromTheReachedMix)
{
    Make();
    const impl::TButtonAnimation & animation = button->GetCore().GetAnimation();
    scene.MoveTo(110, 110);
    ASSERT_NE(animation.GetFadingSprite(), nullptr);
    EXPECT_FLOAT_EQ(animation.GetFadeProgress(), 0.0f);
    scene.Frame({button.Get()}, 0.05f);
    // 0.05 seconds gives progress 0.25, so the whole cross-fade takes 0.2 seconds.
    EXPECT_FLOAT_EQ(animation.GetFadeProgress(), 0.25f);
    scene.MoveTo(300, 300);
    // Leaving mid-fade reverses from the reached mix, 1 - 0.25 = 0.75; another 0.05 seconds adds
    // the last 0.25 and removes the fading sprite.
    EXPECT_FLOAT_EQ(animation.GetFadeProgress(), 0.75f);
    scene.Frame({button.Get()}, 0.05f);
    EXPECT_EQ(animation.GetFadingSprite(), nullptr);

    // A press switches at once.
    scene.MoveTo(110, 110);
    // 0.2 seconds lets the hover fade finish, so the press that follows changes the look with no
    // fading sprite.
    scene.Frame({button.Get()}, 0.2f);
    scene.Press(e_MouseButton::Left);
    EXPECT_EQ(animation.GetFadingSprite(), nullptr);
}

TEST_F(TButtonTest, ARequestedHighlightWaitsForTheNextEvaluationAfterLeaving)
{
    Make();
    // SetMouseOver(true) requests Highlighted without a mouse, and a real hover then shows
    // MouseOver instead.
    button->SetMouseOver(true);
    EXPECT_EQ(button->GetButtonState(), e_TButtonState::Highlighted);
    scene.MoveTo(110, 110);
    EXPECT_EQ(button->GetButtonState(), e_TButtonState::MouseOver);
    // The position changes without a move event, so only the leave event drops the state to
    // Normal; the requested highlight returns once UpdateMouseOver evaluates again.
    scene.Mouse().SetMousePosition(PointT<int>(300, 300));
    scene.Mouse().FireMouseLeave();
    EXPECT_EQ(button->GetButtonState(), e_TButtonState::Normal);
    button->GetCore().UpdateMouseOver();
    EXPECT_EQ(button->GetButtonState(), e_TButtonState::Highlighted);
}

TEST_F(TButtonTest, DisappearingFadesASingleFrameLookInAQuarterSecond)
{
    Make();
    button->Disappear();
    EXPECT_EQ(button->GetButtonState(), e_TButtonState::Disappearing);
    // After 0.125 seconds alpha is 0.5, so the fade lasts 0.25 seconds and the second step
    // completes it.
    scene.Frame({button.Get()}, 0.125f);
    EXPECT_FLOAT_EQ(button->GetAlpha(e_ValueTerm::Term1), 0.5f);
    EXPECT_FALSE(button->IsDisappeared());
    scene.Frame({button.Get()}, 0.125f);
    EXPECT_TRUE(button->IsDisappeared());
    // Clearing the draw logs makes the check see only the frame after the button vanished, which
    // draws nothing.
    scene.setup.renderer->ClearLogs();
    scene.Frame({button.Get()}, 0.1f);
    EXPECT_TRUE(scene.setup.renderer->GetDrawLog().empty());
}

// The caption's top-left corner in the world.
PointT<float> CaptionCorner(const TButton & button)
{
    const RectT<float> rect = button.GetCaption()->GetGraphic()->GetPlacementRect(true);
    return PointT<float>(rect.left, rect.top);
}

TEST_F(TButtonTest, CaptionPositionsFollowTheStateWithTheirFallbacks)
{
    test::WriteFixedFont(scene.data, "gfx/fonts/Fixed", test::PrintableAscii());
    // The caption sits at left 0 of a button at x 100, so outside the button it is always at 100.
    // A PressedPosition moves only the pressed caption, to 105, while a MouseOverPosition of 102
    // also places the pressed caption when no pressed position is given.
    const struct {
        std::string keys;
        float mouseOverX;
        float pressedX;
    } cases[] = {
        {"", 100, 100},
        {"<PressedPosition>left 5, top 0</PressedPosition>", 100, 105},
        {"<MouseOverPosition>left 2, top 0</MouseOverPosition>", 102, 102},
    };
    for (const auto & c : cases) {
        Make("<Caption><Source>gfx/fonts/Fixed</Source><Text>OK</Text><Position>left 0, top 0</Position>" + c.keys +
             "</Caption>");
        scene.MoveTo(300, 300);
        EXPECT_FLOAT_EQ(CaptionCorner(*button).x, 100.0f) << c.keys;
        scene.MoveTo(110, 110);
        EXPECT_FLOAT_EQ(CaptionCorner(*button).x, c.mouseOverX) << c.keys;
        scene.Press(e_MouseButton::Left);
        EXPECT_FLOAT_EQ(CaptionCorner(*button).x, c.pressedX) << c.keys;
        scene.Release(e_MouseButton::Left);
        // Removed so that the next Make's button gets the only sink.
        button->RemoveSink(log);
    }
}

TEST_F(TButtonTest, CaptionCrossFadesAndDisappearsWithTheLook)
{
    test::WriteFixedFont(scene.data, "gfx/fonts/Fixed", test::PrintableAscii());
    Make("<Caption><Source>gfx/fonts/Fixed</Source><Text>OK</Text></Caption>");
    Text & caption = button->GetCaption()->GetText();
    scene.MoveTo(110, 110);
    // On hover the caption's alpha starts at 0, reaches 0.5 after 0.1 seconds and 1 after 0.2
    // seconds, the length of the look's cross-fade.
    EXPECT_FLOAT_EQ(caption.GetAlpha(e_ValueTerm::Term0), 0.0f);
    scene.Frame({button.Get()}, 0.1f);
    EXPECT_FLOAT_EQ(caption.GetAlpha(e_ValueTerm::Term0), 0.5f);
    scene.Frame({button.Get()}, 0.1f);
    EXPECT_FLOAT_EQ(caption.GetAlpha(e_ValueTerm::Term0), 1.0f);

    button->Disappear();
    scene.Frame({button.Get()}, 0.125f);
    // Disappearing halves the caption's alpha after 0.125 seconds, as it does the look's.
    EXPECT_FLOAT_EQ(caption.GetAlpha(e_ValueTerm::Term0), 0.5f);
}

// A language change mid-fade: the snapshot of the old words must not fade out over the new ones.
TEST_F(TButtonTest, ALanguageChangeDuringTheCrossFadeDropsTheOldCaption)
{
    test::WriteFixedFont(scene.data, "gfx/fonts/Fixed", test::PrintableAscii());
    Make("<Caption><Source>gfx/fonts/Fixed</Source><Text>OK</Text></Caption>");
    Text & caption = button->GetCaption()->GetText();
    scene.MoveTo(110, 110);
    scene.Frame({button.Get()}, 0.05f);
    ASSERT_FLOAT_EQ(caption.GetAlpha(e_ValueTerm::Term0), 0.25f);

    // At alpha 0.25 mid-fade, reloading localised resources sets the caption to full alpha at
    // once, and later frames keep it there.
    button->UpdateLocalizedResources();
    EXPECT_FLOAT_EQ(caption.GetAlpha(e_ValueTerm::Term0), 1.0f);
    scene.Frame({button.Get()}, 0.05f);
    EXPECT_FLOAT_EQ(caption.GetAlpha(e_ValueTerm::Term0), 1.0f);
}

} // namespace
} // namespace zyn
