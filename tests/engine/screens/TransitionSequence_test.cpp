/*
 * Tests of the transition sequence, which chains screen transitions into nodes linked back from a
 * head. Each frame advances the clocks by a fixed step, calculates the sequence and then renders
 * it, so the progress of an effect can be checked one frame at a time. Two probe screens fill the
 * scene in red and in blue, and they log their callbacks into a shared vector. Their close and
 * open transitions are set before ShowScreen, and CloseScreen adds a closing node. Modal triggers
 * tie the start of a node to a popup's state.
 */
#include "engine/screens/ModalScreenTransitionTrigger.h"
#include "engine/screens/ScreenTransitionImpl.h"
#include "engine/screens/TransitionSequence.h"

#include "support/ScreenSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Red and blue are the full-screen fills of A and B, which tell the two screens apart in the drawn
// colours.
const Color c_Red(255, 0, 0, 255);
const Color c_Blue(0, 0, 255, 255);

// Alpha is left out, so a screen's fill matches even while a fade changes it.
bool SameColour(const Color & a, const Color & b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class SequenceTest : public ::testing::Test {
protected:
    // The sequence is built in the initializer list, and setup is declared first, so the context
    // already exists.
    SequenceTest() : sequence(new impl::TransitionSequence(*setup.context, nullptr, nullptr))
    {
        a = new test::ProbeScreen(*setup.context, "A", &log, c_Red);
        b = new test::ProbeScreen(*setup.context, "B", &log, c_Blue);
    }

    // One frame: the clocks advance by dt, the sequence is calculated, then drawn. Returns
    // the colours drawn.
    std::vector<Color> Frame(float dt = 0.125f)
    {
        // The clocks move first, so the calculation sees the new time; the draw log is cleared
        // only after calculation, so the result holds this frame's draws alone.
        setup.AdvanceClocks(dt);
        sequence->CalcScene();
        setup.renderer->ClearLogs();
        sequence->RenderScene();
        return setup.TakeDrawnColors();
    }
    size_t ChainLength() const
    {
        size_t length = 0;
        // Follows the links back from the head until none is left.
        for (impl::TransitionNode * node = sequence->GetHead(); node; node = node->GetPrevious()) {
            ++length;
        }
        return length;
    }
    float HeadProgress() const
    {
        // The head's transition is cast to the implementation type to read its progress from 0 to
        // 1.
        return static_cast<ScreenTransitionImpl &>(sequence->GetHead()->GetTransition()).GetProgress();
    }

    test::ScreenSetup setup;
    std::vector<std::string> log;
    RefCounterPtr<impl::TransitionSequence> sequence;
    RefCounterPtr<test::ProbeScreen> a;
    RefCounterPtr<test::ProbeScreen> b;
};

TEST_F(SequenceTest, AScreenShownInAnEmptySequenceStartsInTheFirstCalculation)
{
    EXPECT_TRUE(sequence->IsTransparent());
    EXPECT_FALSE(sequence->IsActive());
    sequence->ShowScreen(*a, nullptr, nullptr);
    EXPECT_EQ(ChainLength(), 1u);
    // A screen shown into an empty sequence is ready at once, and its open finishes within the
    // first frame.
    EXPECT_TRUE(sequence->GetHead()->IsReady());
    Frame();
    EXPECT_THAT(log, ElementsAre("A:OnTransitionStarted (open)", "A:OnTransitionOver (open)", "A:OnActivate",
                                 "A:OnScreenShow"));
    EXPECT_TRUE(sequence->IsActive());
}

TEST_F(SequenceTest, WithFadeBlackBIsNeitherCalculatedNorDrawnUntilTheFadeOfAHasEnded)
{
    // A and B share one half-second fade to black, which takes four frames of 0.125 each.
    const TransitionInfo fadeBlack(e_TransitionEffect::FadeBlack, 0.5f);
    a->SetTransition(e_Transition::Close, fadeBlack);
    b->SetTransition(e_Transition::Open, fadeBlack);
    sequence->ShowScreen(*a, nullptr, nullptr);
    Frame();
    sequence->ShowScreen(*b, nullptr, nullptr);
    // Before any calculation the chain holds three nodes, since A's open is not yet released
    // behind A's close and B's open.
    EXPECT_EQ(ChainLength(), 3u);

    std::vector<int> coverAlphas;
    for (int frame = 1; frame <= 5; ++frame) {
        const std::vector<Color> drawn = Frame();
        EXPECT_EQ(b->GetCalcCount(), 0) << frame;
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_TRUE(SameColour(drawn[0], c_Red));
        // The cover's alpha follows the progress of the close: 255 × 0.25 = 63.75 gives 63, then
        // 127, 191 and 255.
        coverAlphas.push_back(drawn[1].a);
    }
    // A's cover thickens to black and stays there until its end is reported.
    EXPECT_THAT(coverAlphas, ElementsAre(63, 127, 191, 255, 255));
    EXPECT_THAT(log, Not(Contains("B:OnTransitionStarted (open)")));

    // In this frame B's open begins and is calculated once. Its cover starts at 255 × (1 - 0.25) =
    // 191.25, so the alpha is 191, and the chain has shrunk to B's node alone.
    const std::vector<Color> drawn = Frame();
    EXPECT_EQ(b->GetCalcCount(), 1);
    EXPECT_EQ(ChainLength(), 1u);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(SameColour(drawn[0], c_Blue));
    EXPECT_EQ(drawn[1].a, 191);
    EXPECT_THAT(log, Contains("A:OnTransitionOver (close)"));
}

TEST_F(SequenceTest, TwoMovesRunTogetherWithTheClosingScreenBelow)
{
    // Both moves last half a second, so they end together in the fourth frame.
    a->SetTransition(e_Transition::Close, TransitionInfo(e_TransitionEffect::MoveLeft, 0.5f));
    b->SetTransition(e_Transition::Open, TransitionInfo(e_TransitionEffect::MoveRight, 0.5f));
    sequence->ShowScreen(*a, nullptr, nullptr);
    Frame();
    sequence->ShowScreen(*b, nullptr, nullptr);
    // Unlike the fade to black, B's open is ready at once, and both screens are drawn in every
    // frame.
    EXPECT_TRUE(sequence->GetHead()->IsReady());
    for (int frame = 1; frame <= 3; ++frame) {
        const std::vector<Color> drawn = Frame();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_TRUE(SameColour(drawn[0], c_Red));
        EXPECT_TRUE(SameColour(drawn[1], c_Blue));
        // A's close let go of A's open at once.
        EXPECT_EQ(ChainLength(), 2u);
    }
    Frame();
    // The head is B's open, now at full progress, and A's close has been dropped.
    EXPECT_EQ(HeadProgress(), 1.0f);
    EXPECT_EQ(ChainLength(), 1u);
    // Released before its close was over, A never hears its end.
    EXPECT_THAT(log, Not(Contains("A:OnTransitionOver (close)")));
}

TEST_F(SequenceTest, AnInstantCloseLeavesTheOldScreenBelowAFadeUntilTheFadeIsOpaque)
{
    // A has no close transition set; B fades in over 0.25 s, which takes two frames.
    b->SetTransition(e_Transition::Open, TransitionInfo(e_TransitionEffect::Fade, 0.25f));
    sequence->ShowScreen(*a, nullptr, nullptr);
    Frame();
    sequence->ShowScreen(*b, nullptr, nullptr);
    // At 0.125 s into the fade, A's red still lies below B.
    std::vector<Color> drawn = Frame();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(SameColour(drawn[0], c_Red));
    EXPECT_EQ(ChainLength(), 2u);
    drawn = Frame();
    EXPECT_EQ(HeadProgress(), 1.0f);
    EXPECT_EQ(ChainLength(), 1u);
    // Once the fade has ended, only B is drawn.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(SameColour(drawn[0], c_Blue));
}

TEST_F(SequenceTest, ClosingTwiceAddsOneNodeAndAClosingHeadAsksTheNewestOpenScreen)
{
    sequence->ShowScreen(*a, nullptr, nullptr);
    Frame();
    // The second close adds nothing: the chain stays at A's open plus one closing node.
    sequence->CloseScreen(nullptr, nullptr);
    sequence->CloseScreen(nullptr, nullptr);
    EXPECT_EQ(ChainLength(), 2u);
    EXPECT_TRUE(sequence->IsTransparent());
    // No screen of the chain is opening or open any more: the head's previous node is A's
    // open, whose screen is still active until the close is calculated.
    EXPECT_TRUE(sequence->IsActive());
    // The close is calculated in this frame, and A deactivates.
    Frame();
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(SequenceTest, ListenersOnASequenceHearItsScreensInTheOrderOfTheirTransitions)
{
    // The sink repeats each screen event into log with the screen's name, which is where the
    // On-Screen entries come from.
    test::ScreenEventLog events(log);
    sequence->GetEvents().AddSink(events);
    sequence->ShowScreen(*a, nullptr, nullptr);
    Frame();
    sequence->ShowScreen(*b, nullptr, nullptr);
    log.clear();
    Frame();
    // Every event of A's close comes before the events of B's open, and each screen's own callback
    // comes before the sink's copy of it.
    EXPECT_THAT(log, ElementsAre("A:OnTransitionStarted (close)", "A:OnScreenTransitionStarted (close)",
                                 "A:OnDeactivate", "A:OnScreenDeactivate", "A:OnScreenHide", "A:OnScreenHide",
                                 "A:OnTransitionOver (close)", "A:OnScreenTransitionOver (close)",
                                 "B:OnTransitionStarted (open)", "B:OnScreenTransitionStarted (open)",
                                 "B:OnTransitionOver (open)", "B:OnScreenTransitionOver (open)", "B:OnActivate",
                                 "B:OnScreenActivate", "B:OnScreenShow", "B:OnScreenShow"));
    sequence->GetEvents().RemoveSink(events);
}

TEST_F(SequenceTest, AShadeOpensWhenItsPopupIsActiveAndClosesWhenThePopupsLoopEnds)
{
    RefCounterPtr<test::ProbeScreen> popup(new test::ProbeScreen(*setup.context, "Popup"));
    RefCounterPtr<test::ProbeScreen> shade(new test::ProbeScreen(*setup.context, "Shade", &log));
    // The shade opens only once the popup is active and closes only when its loop has ended; the
    // true and false select these two triggers.
    sequence->ShowScreen(*shade, nullptr, new impl::ModalScreenTransitionTrigger(*popup, true));
    sequence->CloseScreen(nullptr, new impl::ModalScreenTransitionTrigger(*popup, false));
    // Neither trigger has fired yet, so nothing is drawn or logged.
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(log.empty());

    // The loop is started before activation, so that QuitScreenLoop has a loop to end later.
    popup->InitScreenLoop(false);
    popup->SetActive(true);
    EXPECT_EQ(Frame().size(), 1u);
    EXPECT_TRUE(shade->IsActive());

    // Deactivation alone does not close the shade; the end of the loop does.
    popup->SetActive(false);
    Frame();
    EXPECT_TRUE(shade->IsActive());
    popup->QuitScreenLoop();
    Frame();
    EXPECT_FALSE(shade->IsActive());
}

TEST_F(SequenceTest, ARecreatedScreenStaysInItsSequenceWithItsEvents)
{
    sequence->ShowScreen(*a, nullptr, nullptr);
    Frame();
    test::ScreenEventLog events(log);
    sequence->GetEvents().AddSink(events);
    // Recreate replaces the head's screen with a new probe, which is already active.
    sequence->Recreate(ProgressInfo::NoProgress());
    Screen & replacement = sequence->GetHead()->GetTransition().GetScreen();
    EXPECT_NE(&replacement, a.Get());
    EXPECT_TRUE(replacement.IsActive());
    log.clear();
    sequence->SetActive(false);
    // The sink added before Recreate still hears the replacement, which logs under its own name.
    EXPECT_THAT(log, ElementsAre("A':OnDeactivate", "A':OnScreenDeactivate"));
    sequence->GetEvents().RemoveSink(events);
    sequence.Reset();
    a.Reset();
}

} // namespace
} // namespace zyn
