/*
 * Tests TModalScreen against an XML screens file written into a fresh game data folder. Each
 * screen's loop runs under a helper that plays one input step per frame, then calculates and
 * draws. The cases cover how ModalResult compares codes and names, answers from Escape and from
 * named buttons, and which clicks and touches outside a popup cancel it. They also cover a release
 * whose press came before the popup, a recreated screen still serving a running loop, and listed
 * window messages ending the loop with their name. Steps are lambdas built ahead of time and run
 * only while the loop is still running.
 */
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TModalScreen.h"
#include "engine/tobjects/TObjectList.h"

#include "support/GameDataFolder.h"
#include "support/ProbeControls.h"
#include "support/ScreenSetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zyn {
namespace {

// Ask is a centred 400 by 300 popup with probe buttons named Retry and OK. Sticky is the same
// size, with closing on outside clicks turned off. Listening names the window messages that end
// its loop, with spaces around the names.
const char c_Screens[] = R"(<screens>
  <Ask>
    <Width>400</Width><Height>300</Height><Position>center</Position><Center>center</Center>
    <TProbeButton><Retry/><OK/></TProbeButton>
  </Ask>
  <Sticky>
    <Width>400</Width><Height>300</Height><Position>center</Position><Center>center</Center>
    <CloseOnOutsideClick>0</CloseOnOutsideClick>
  </Sticky>
  <Listening><CustomQuitMessages> Pause , Quit </CustomQuitMessages></Listening>
</screens>)";

// Inside lies within the centred popups; Outside, near the window's corner, lies outside them.
const PointT<int> c_Inside(400, 300);
const PointT<int> c_Outside(10, 10);

// Reports an object under every point, as a control covering the window would.
class CoverEverything : public MouseInputEventSink {
public:
    // Filling in the hit test for every point makes any click land on an object, so no click
    // counts as outside.
    void OnMouseHitTest(MouseInput &, MouseHitTestInfo * info) override
    {
        info->SetHitTest(ObjectZPosition(1, 1, 1), "Cover", "TProbe");
    }
};

class TModalScreenTest : public ::testing::Test {
protected:
    using Step = std::function<void()>;

    TModalScreenTest()
    {
        // The framework and screens files must be in place before any screen is built from them.
        data.Write("xml/framework.xml", test::c_ProbeButtonFramework);
        data.Write("xml/screens.xml", c_Screens);
        const bool released[MouseInput::c_ButtonCount] = {false, false, false};
        // The mouse enters at Inside with no button down, so every test starts with the pointer
        // inside the popup.
        Mouse().FireMouseEnter(c_Inside, released);
    }

    // Builds the screen from its node under screens with the given type, then activates it so it
    // hears input at once.
    RefCounterPtr<TModalScreen> Make(const std::string & name, e_TScreenType type = e_TScreenType::Popup)
    {
        RefCounterPtr<TModalScreen> screen(new TModalScreen(
            *setup.context, ProgressInfo::NoProgress(), TScreenSettings(XmlPath("screens/" + name), type, nullptr)));
        screen->SetActive(true);
        return screen;
    }

    // Runs the screen's loop as a nested frame loop does: one step of input per frame, then
    // the frame's calculation and drawing, until the loop ends or the steps run out. True
    // when the loop ended.
    bool RunLoop(TModalScreen & screen, const std::vector<Step> & steps)
    {
        screen.InitScreenLoop(false);
        for (const Step & step : steps) {
            // Steps left over after the loop ends are not run.
            if (!screen.IsScreenLoopRunning()) {
                break;
            }
            step();
            // One frame of 1/60 second passes before each calculation.
            setup.AdvanceClocks(1.0f / 60.0f);
            screen.CalcScene();
            screen.RenderScene();
        }
        return !screen.IsScreenLoopRunning();
    }

    MouseInput & Mouse() { return setup.window->GetMouseInput(); }
    Step MoveTo(const PointT<int> & point)
    {
        // Steps capture the point by value and run later, inside RunLoop.
        return [this, point] { Mouse().FireMouseMove(point); };
    }
    Step Press()
    {
        return [this] { Mouse().FireMouseButtonDown(e_MouseButton::Left); };
    }
    Step Release()
    {
        return [this] { Mouse().FireMouseButtonUp(e_MouseButton::Left); };
    }
    Step Touch(const PointT<int> & point, e_TouchPhase phase)
    {
        return [this, point, phase] {
            const std::vector<TouchInfo> touches{TouchInfo(point, phase)};
            TouchInput & touch = setup.window->GetTouchInput();
            // Any phase other than Began fires an end.
            phase == e_TouchPhase::Began ? touch.FireTouchesBegan(touches) : touch.FireTouchesEnded(touches);
        };
    }
    Step Click(TModalScreen & screen, const std::string & name)
    {
        // The button is looked up by name only when the step runs, in the screen passed here.
        return [&screen, name] {
            RefCounterPtr<test::ProbeButton> button;
            screen.GetObjects().GetTypedObject(name, button);
            button->Click();
        };
    }

    // First: it starts the engine's singletons afresh.
    test::GameDataFolder data;
    test::ScreenSetup setup;
    test::ProbeControlTypes controls;
};

TEST_F(TModalScreenTest, ResultsCompareByCodeOrByName)
{
    // A default result carries the cancel code and is unequal to the empty name.
    const ModalResult cancel;
    EXPECT_TRUE(cancel == e_ModalResult::Cancel);
    EXPECT_TRUE(cancel != "");
    // The named code with no name equals the empty name.
    const ModalResult named(e_ModalResult::Named);
    EXPECT_TRUE(named == "");
    EXPECT_TRUE(named != "Retry");
    const ModalResult ok(e_ModalResult::Ok);
    EXPECT_TRUE(ok != "");
    EXPECT_TRUE(ok != e_ModalResult::Named);
    // A result built from a name carries the named code, and names compare case-sensitively.
    const ModalResult retry(std::string("Retry"));
    EXPECT_TRUE(retry == "Retry");
    EXPECT_TRUE(retry == e_ModalResult::Named);
    EXPECT_TRUE(retry != "retry");
}

TEST_F(TModalScreenTest, EscapeAndButtonsAnswer)
{
    RefCounterPtr<TModalScreen> screen = Make("Ask");
    const Step escape = [this] { setup.window->GetKeyboardInput().FireKeyDown(e_Key::Escape, false); };
    struct Case {
        const char * what;
        Step answer;
        ModalResult expected;
    };
    const Case cases[] = {
        {"Escape", escape, ModalResult(e_ModalResult::Cancel)},
        {"Retry", Click(*screen, "Retry"), ModalResult(std::string("Retry"))},
        // A button named OK answers its name, not the ok code.
        {"OK", Click(*screen, "OK"), ModalResult(std::string("OK"))},
    };
    for (const Case & c : cases) {
        EXPECT_TRUE(RunLoop(*screen, {MoveTo(c_Inside), c.answer, MoveTo(c_Inside)})) << c.what;
        EXPECT_EQ(screen->GetModalResult().GetCode(), c.expected.GetCode()) << c.what;
        EXPECT_EQ(screen->GetModalResult().GetName(), c.expected.GetName()) << c.what;
        // The next loop starts without an answer.
        screen->InitScreenLoop(false);
        EXPECT_TRUE(screen->GetModalResult() == e_ModalResult::Cancel) << c.what;
        screen->QuitScreenLoop();
    }
}

TEST_F(TModalScreenTest, OnlyAWholeClickOutsideAPopupCancels)
{
    CoverEverything cover;
    struct Case {
        const char * what;
        const char * screen;
        e_TScreenType type;
        bool covered;
        std::vector<Step> steps;
        bool closes;
    };
    // The closing cases end with Cancel. A covered window, the Sticky screen, the full-screen type
    // and a touch that ends inside all keep the loop running. The trailing move inside gives
    // non-closing cases one more frame after the release.
    const std::vector<Case> cases = {
        {"press and release outside", "Ask", e_TScreenType::Popup, false,
         {MoveTo(c_Outside), Press(), Release()}, true},
        {"pressed inside, released outside", "Ask", e_TScreenType::Popup, false,
         {Press(), MoveTo(c_Outside), Release()}, true},
        {"inside", "Ask", e_TScreenType::Popup, false, {MoveTo(c_Inside), Press(), Release(), MoveTo(c_Inside)}, false},
        {"released on an object", "Ask", e_TScreenType::Popup, true,
         {MoveTo(c_Outside), Press(), Release(), MoveTo(c_Inside)}, false},
        {"not closing on outside clicks", "Sticky", e_TScreenType::Popup, false,
         {MoveTo(c_Outside), Press(), Release(), MoveTo(c_Inside)}, false},
        {"full screen", "Ask", e_TScreenType::Screen, false,
         {MoveTo(c_Outside), Press(), Release(), MoveTo(c_Inside)}, false},
        {"touch outside", "Ask", e_TScreenType::Popup, false,
         {Touch(c_Outside, e_TouchPhase::Began), Touch(c_Outside, e_TouchPhase::Ended)}, true},
        {"touch ending inside", "Ask", e_TScreenType::Popup, false,
         {Touch(c_Outside, e_TouchPhase::Began), Touch(c_Inside, e_TouchPhase::Ended), MoveTo(c_Inside)}, false},
    };
    for (const Case & c : cases) {
        // Each case gets a fresh screen, so no case sees another's press or answer.
        RefCounterPtr<TModalScreen> screen = Make(c.screen, c.type);
        if (c.covered) {
            screen->GetMouseInput().AddSink(cover);
        }
        EXPECT_EQ(RunLoop(*screen, c.steps), c.closes) << c.what;
        // The result is cancel whether the outside click closed the loop or no answer came at all.
        EXPECT_TRUE(screen->GetModalResult() == e_ModalResult::Cancel) << c.what;
        screen->GetMouseInput().RemoveSink(cover);
    }
}

TEST_F(TModalScreenTest, AReleaseWhosePressCameBeforeThePopupIsNoClick)
{
    // The button goes down outside before the popup exists.
    Mouse().FireMouseMove(c_Outside);
    Mouse().FireMouseButtonDown(e_MouseButton::Left);
    RefCounterPtr<TModalScreen> screen = Make("Ask");
    // Releasing that earlier press does not close the popup; a whole press and release outside
    // then does.
    EXPECT_FALSE(RunLoop(*screen, {Release(), MoveTo(c_Outside)}));
    EXPECT_TRUE(RunLoop(*screen, {Press(), Release()}));
}

TEST_F(TModalScreenTest, ARecreatedScreenStillAnswersTheRunningLoop)
{
    // The holder follows the screen across Recreate, so Get returns the replacement.
    ScreenRefCounterPtr<Screen> holder(Make("Ask").Get());
    holder->InitScreenLoop(false);
    holder->Recreate(ProgressInfo::NoProgress());
    TModalScreen * replacement = dynamic_cast<TModalScreen *>(holder.Get());
    ASSERT_NE(replacement, nullptr);
    // The replacement takes over the loop that was running before the recreation.
    ASSERT_TRUE(replacement->IsScreenLoopRunning());
    EXPECT_TRUE(RunLoop(*replacement, {Click(*replacement, "Retry")}));
    EXPECT_TRUE(replacement->GetModalResult() == "Retry");
}

TEST_F(TModalScreenTest, ListedWindowMessagesAnswerTheirName)
{
    RefCounterPtr<TModalScreen> screen = Make("Listening", e_TScreenType::Screen);
    const auto message = [this](const std::string & text) {
        return [this, text] { setup.window->FireCustomMessage(text); };
    };
    // "Other" is not listed and "Pause " with its trailing space does not match, so the loop keeps
    // running; "Quit" matches despite the spaces around it in the list.
    EXPECT_FALSE(RunLoop(*screen, {message("Other"), message("Pause ")}));
    EXPECT_TRUE(RunLoop(*screen, {message("Quit")}));
    EXPECT_TRUE(screen->GetModalResult() == "Quit");
}

} // namespace
} // namespace zyn
