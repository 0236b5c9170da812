/*
 * Tests the paging and exits of InstructionsScreen, and the button results of CreditsScreen,
 * against a generated instructions document. The fixture writes two screens: "Full", with Menu,
 * Back, Forward and Play buttons, and "Pager", with only Back and Forward. Each has three slides
 * joined by 0.25 s fades. Start builds a screen from one of them, applies a style number, starts
 * its loop and lets transitions finish. The helpers then drive it with button clicks or synthetic
 * touches and read button states, the slide index and the modal result. Time moves only when
 * Frames advances the manual clocks and recalculates the scene.
 */
#include "engine/controls/TButton.h"
#include "engine/standard_screens/CreditsScreen.h"
#include "engine/standard_screens/InstructionsScreen.h"
#include "engine/tobjects/TObjectList.h"

#include "support/LogCapture.h"
#include "support/ManualGraphicsTime.h"
#include "support/ScreenSetup.h"
#include "support/StandardScreenData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

// 1/32 s is exact in binary, so sums of frames carry no rounding. Eight frames make one 0.25 s
// fade, and Settle's 40 frames make 1.25 s.
constexpr float c_Frame = 1.0f / 32.0f;

// Three pages that fade in and out in 0.25 s each, with the buttons of the list.
std::string Pages(const std::string & name, const std::vector<std::string> & buttons)
{
    // Button i uses picture i mod 4 and sits at x = 10 + 100·i, y = 400. Menu is at 10, Back at
    // 110, Forward at 210 and Play at 310, all well below the y of 200 that Swipe touches.
    const char * const sources[] = {"yes", "no", "ok", "cancel"};
    std::string objects;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        objects += "<" + buttons[i] + "><Source>gfx/buttons/" + sources[i % 4] + "</Source><Position>abs " +
                   std::to_string(10 + 100 * i) + ", abs 400</Position></" + buttons[i] + ">";
    }
    // The buttons go inside TObjects/TButton, and the three empty slides follow the fade
    // transition.
    return "<" + name + "><Speed>0</Speed><TObjects><TButton>" + objects + "</TButton></TObjects><SlideScreens>"
           "<Transition><Type>Fade</Type><Duration>0.25</Duration></Transition><One/><Two/><Three/></SlideScreens></" +
           name + ">";
}

class InstructionsScreenTest : public ::testing::Test {
protected:
    InstructionsScreenTest()
    {
        // Both screens share one document and are reached by the XmlPath "instructions/Full" or
        // "instructions/Pager".
        game.data.Write("xml/instructions.xml", "<instructions>" + Pages("Full", {"Menu", "Back", "Forward", "Play"}) +
                                                    Pages("Pager", {"Back", "Forward"}) + "</instructions>");
    }

    RefCounterPtr<InstructionsScreen> Start(const std::string & name, unsigned style)
    {
        RefCounterPtr<InstructionsScreen> screen(
            new InstructionsScreen(*setup.context, XmlPath("instructions/" + name)));
        // The style is set before the loop starts, so States right after Start already reflects
        // it.
        screen->SetInstructionsScreenStyle(style);
        screen->SetActive(true);
        screen->InitScreenLoop(false);
        Settle(*screen);
        return screen;
    }

    // Lets every page transition end.
    void Settle(InstructionsScreen & screen) const { Frames(screen, 40); }
    void Frames(InstructionsScreen & screen, int count) const
    {
        for (int frame = 0; frame < count; ++frame) {
            setup.AdvanceClocks(c_Frame);
            screen.CalcScene();
        }
    }

    // Gives a null pointer when the screen has no button of that name; States shows that as "-".
    static RefCounterPtr<TButton> Button(const InstructionsScreen & screen, const std::string & name)
    {
        RefCounterPtr<TButton> button;
        screen.GetObjects().FindTypedObject(name, button);
        return button;
    }

    // "shown" or "grey" or "hidden" for each of Menu, Back, Forward and Play.
    static std::string States(const InstructionsScreen & screen)
    {
        std::string states;
        for (const char * name : {"Menu", "Back", "Forward", "Play"}) {
            const RefCounterPtr<TButton> button = Button(screen, name);
            // A disabled button counts as hidden before any grey is checked, so "grey" means
            // enabled but greyed.
            const char * state = !button ? "-" : !button->IsEnabled() ? "hidden" : button->IsGrayed() ? "grey" : "shown";
            states += std::string(states.empty() ? "" : " ") + state;
        }
        return states;
    }

    void Click(InstructionsScreen & screen, const std::string & name) const
    {
        // Settling after each click matters because clicks made during a page transition are
        // ignored.
        screen.OnButtonClick(*Button(screen, name));
        Settle(screen);
    }

    // A touch from x0 along the points, one step each `step` seconds, lifted at the last point.
    void Swipe(InstructionsScreen & screen, const std::vector<int> & xs, float seconds) const
    {
        const auto touches = [](int x, e_TouchPhase phase) {
            return std::vector<TouchInfo>{TouchInfo(PointT<int>(x, 200), phase)};
        };
        TouchInput & input = setup.window->GetTouchInput();
        const int steps = static_cast<int>(xs.size()) - 1;
        // Seconds are rounded to whole frames and then split evenly among the moves. For example,
        // 0.375 s over three moves is 12 frames, so 4 each, and 0.25 s over one move is 8 frames.
        // Integer division drops any remainder.
        const int frames = static_cast<int>(seconds / c_Frame + 0.5f) / steps;
        screen.OnTouchesBegan(input, touches(xs.front(), e_TouchPhase::Began));
        for (int i = 1; i <= steps; ++i) {
            Frames(screen, frames);
            screen.OnTouchesMoved(input, touches(xs[i], e_TouchPhase::Moved));
        }
        // The touch ends at the last point, with no frames after the last move.
        screen.OnTouchesEnded(input, touches(xs.back(), e_TouchPhase::Ended));
        Settle(screen);
    }

    test::StandardScreenData game;
    test::ManualGraphicsTime time;
    // A 640×480 window, so the swipes stay inside it.
    test::ScreenSetup setup{PointT<int>(640, 480)};
};

// Back and Forward leave the screen at the ends with their names.
TEST_F(InstructionsScreenTest, TheEndsAreLeftByTheButtonsOfTheStyle)
{
    // Style 0 on the first page shows Back and Forward and hides Menu and Play.
    RefCounterPtr<InstructionsScreen> screen = Start("Full", 0);
    EXPECT_EQ(States(*screen), "hidden shown shown hidden");
    Click(*screen, "Forward");
    Click(*screen, "Forward");
    EXPECT_EQ(screen->GetCurrentSlideIndex(), 2u);
    EXPECT_EQ(States(*screen), "hidden shown shown hidden");
    // Forward on the last page has no page to go to, so it ends the loop with its own name.
    Click(*screen, "Forward");
    EXPECT_FALSE(screen->IsScreenLoopRunning());
    EXPECT_EQ(screen->GetModalResult(), std::string("Forward"));

    screen = Start("Full", 0);
    // Back on the first page also ends the loop, with "Back".
    Click(*screen, "Back");
    EXPECT_EQ(screen->GetModalResult(), std::string("Back"));

    screen = Start("Full", 3);
    // Style 3 shows Menu instead of Back on the first page, both arrows in the middle, and Play
    // instead of Forward on the last page.
    EXPECT_EQ(States(*screen), "shown hidden shown hidden");
    Click(*screen, "Forward");
    EXPECT_EQ(States(*screen), "hidden shown shown hidden");
    Click(*screen, "Back");
    EXPECT_EQ(screen->GetCurrentSlideIndex(), 0u) << "Back pages back after the first page";
    Click(*screen, "Forward");
    Click(*screen, "Forward");
    EXPECT_EQ(States(*screen), "hidden shown hidden shown");
    Click(*screen, "Play");
    EXPECT_EQ(screen->GetModalResult(), std::string("Play"));

    screen = Start("Full", 3);
    Click(*screen, "Menu");
    EXPECT_EQ(screen->GetModalResult(), std::string("Menu"));

    // Pager has no Menu or Play, hence the "-" entries. Style 12 greys Back on the first page and
    // Forward on the last page instead of showing them.
    screen = Start("Pager", 12);
    EXPECT_EQ(States(*screen), "- grey shown -");
    Click(*screen, "Forward");
    EXPECT_EQ(States(*screen), "- shown shown -");
    Click(*screen, "Forward");
    EXPECT_EQ(States(*screen), "- shown grey -");
}

TEST_F(InstructionsScreenTest, ButtonsWaitForThePageTransition)
{
    const RefCounterPtr<InstructionsScreen> screen = Start("Full", 3);
    // After two frames (1/16 s) the 0.25 s fade is still running.
    screen->OnButtonClick(*Button(*screen, "Forward"));
    Frames(*screen, 2);
    // Both clicks fall inside the transition and are ignored: the index stays 1 and the loop keeps
    // running.
    screen->OnButtonClick(*Button(*screen, "Forward"));
    screen->OnButtonClick(*Button(*screen, "Menu"));
    EXPECT_EQ(screen->GetCurrentSlideIndex(), 1u);
    EXPECT_TRUE(screen->IsScreenLoopRunning());
    Settle(*screen);
    Click(*screen, "Forward");
    EXPECT_EQ(screen->GetCurrentSlideIndex(), 2u);
}

TEST_F(InstructionsScreenTest, OnlyLongQuickSwipesTurnThePage)
{
    const struct {
        std::vector<int> xs;
        float seconds;
        unsigned page;
    } cases[] = {
        {{300, 240}, 0.25f, 1},      // 60 points to the left: forward
        {{300, 260}, 0.25f, 0},      // 40 points
        {{300, 240}, 0.625f, 0},     // too slow
        {{300, 360}, 0.25f, 0},      // to the right on the first page
        {{100, 140, 130, 70}, 0.375f, 1}, // reversed: the 60 points after the turn count
        {{100, 140, 130, 70}, 0.5625f, 0}, // the clock runs from the first touch
        {{100, 140, 130, 90}, 0.375f, 0}, // 40 points after the turn
    };
    // Each case starts a fresh screen, so every swipe begins on the first page.
    for (const auto & entry : cases) {
        const RefCounterPtr<InstructionsScreen> screen = Start("Full", 0);
        Swipe(*screen, entry.xs, entry.seconds);
        EXPECT_EQ(screen->GetCurrentSlideIndex(), entry.page) << entry.xs.back() << " after " << entry.seconds;
        // A swipe never ends the screen, not even a rightward one on the first page.
        EXPECT_TRUE(screen->IsScreenLoopRunning());
    }
    const RefCounterPtr<InstructionsScreen> screen = Start("Full", 0);
    // Each 100-point leftward swipe in 0.25 s turns one page, so the third finds the last page
    // already shown.
    Swipe(*screen, {300, 200}, 0.25f);
    Swipe(*screen, {300, 200}, 0.25f);
    Swipe(*screen, {300, 200}, 0.25f);
    EXPECT_EQ(screen->GetCurrentSlideIndex(), 2u) << "a swipe on the last page does nothing";
    EXPECT_TRUE(screen->IsScreenLoopRunning());
    // A rightward swipe pages back.
    Swipe(*screen, {200, 300}, 0.25f);
    EXPECT_EQ(screen->GetCurrentSlideIndex(), 1u);
}

TEST_F(InstructionsScreenTest, RecreationKeepsTheStylesAndTheDestructionIsLogged)
{
    test::LogCapture log;
    {
        // The ScreenRefCounterPtr takes the raw screen from Start, so Recreate can replace the
        // object it holds.
        ScreenRefCounterPtr<InstructionsScreen> screen(Start("Full", 3).Get());
        screen->SetSlideSpeed(2.0f);
        InstructionsScreen * before = screen.Get();
        // The pointer check below shows that Recreate built a new screen object.
        screen->Recreate(ProgressInfo::NoProgress());
        ASSERT_NE(screen.Get(), before);
        // The instructions style and the slide speed carry over, while the slide-show style reads
        // 0 and the page starts again at 0.
        EXPECT_EQ(screen->GetInstructionsScreenStyle(), 3u);
        EXPECT_EQ(screen->GetSlideShowScreenStyle(), 0u);
        EXPECT_EQ(screen->GetSlideSpeed(), 2.0f);
        EXPECT_EQ(screen->GetCurrentSlideIndex(), 0u);
    }
    int destroyed = 0;
    for (const auto & record : log.Records()) {
        destroyed += record.second == "InstructionsScreen destroyed." ? 1 : 0;
    }
    // Two destructions: the screen that Recreate replaced, and its successor, released when the
    // scope above ended.
    EXPECT_EQ(destroyed, 2);
}

// The credits screen answers every button with its name, never with ok or cancel.
TEST_F(InstructionsScreenTest, CreditsButtonsAnswerTheirNames)
{
    for (const char * name : {"Menu", "Back", "Forward", "Play"}) {
        // CreditsScreen reads the same "Full" document as the instructions tests.
        const RefCounterPtr<CreditsScreen> credits(
            new CreditsScreen(*setup.context, ProgressInfo::NoProgress(), XmlPath("instructions/Full")));
        credits->SetActive(true);
        credits->InitScreenLoop(false);
        RefCounterPtr<TButton> button;
        credits->GetObjects().FindTypedObject(name, button);
        // The click comes right after InitScreenLoop with no clocks advanced, and it still ends
        // the loop at once.
        credits->OnButtonClick(*button);
        EXPECT_FALSE(credits->IsScreenLoopRunning()) << name;
        EXPECT_EQ(credits->GetModalResult(), std::string(name));
    }
}

} // namespace
} // namespace zyn
