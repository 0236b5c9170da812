/*
 * Tests ScreenRefCounterPtr holders, ScreenList and CompositeScreen together. Each holder
 * registers with its screen, so Recreate or HandOverTo moves it to the replacement when the
 * replacement's type fits. It checks the reference counts along the way. ScreenList hands out
 * identifiers from one counter shared by all lists, and changes made to a list during a
 * calculation take effect only from the next one. CompositeScreen passes calculation, drawing,
 * opacity, activity, recreation progress, events and custom messages on to its children; the tests
 * check each in turn against ProbeScreen's calc counts, names and event log.
 */
#include "engine/screens/CompositeScreen.h"
#include "engine/screens/ScreenList.h"
#include "engine/screens/ScreenRefCounterPtr.h"

#include "support/LogCapture.h"
#include "support/ScreenSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using ScreenListTest = test::ScreenTestBase;

// A screen's reference count, read without changing it.
int CountOf(const Screen & screen)
{
    // Release's return is taken as the count, and the AddRef before it leaves the count as it was.
    screen.AddRef();
    return screen.Release();
}

// A Screen that is not a ProbeScreen, as a replacement that a ProbeScreen holder cannot take.
class OtherScreen : public Screen {
public:
    using Screen::Screen;
};

TEST_F(ScreenListTest, ARecreatedScreenHeldByThreeHoldersLeavesAllThreeOnTheReplacement)
{
    RefCounterPtr<test::ProbeScreen> probe = MakeProbe("A");
    probe->SetActive(true);
    probe->InitScreenLoop(false);
    probe->SetModal(true);
    ScreenRefCounterPtr<Screen> first(probe.Get());
    ScreenRefCounterPtr<test::ProbeScreen> second(probe.Get());
    // Copied from a holder of the other type, so all three kinds of construction get moved.
    ScreenRefCounterPtr<Screen> third(second);
    test::ProbeScreen * old = probe.Get();
    // From here on only the three holders keep the old screen.
    probe.Reset();

    old->Recreate(ProgressInfo::NoProgress());

    Screen * replacement = first.Get();
    ASSERT_NE(replacement, old);
    EXPECT_EQ(second.Get(), replacement);
    EXPECT_EQ(third.Get(), replacement);
    EXPECT_EQ(second->GetName(), "A'");
    // The loop that ran on the old screen runs on the replacement, modal as before.
    EXPECT_TRUE(replacement->IsActive());
    EXPECT_TRUE(replacement->IsScreenLoopRunning());
    EXPECT_TRUE(replacement->IsModal());
    EXPECT_EQ(second->GetCalcCount(), 1);
    // The three holders are its only references; the old screen went with their moves.
    EXPECT_EQ(CountOf(*replacement), 3);

    // Each holder is registered once: a second recreation moves each exactly once more.
    second->Recreate(ProgressInfo::NoProgress());
    EXPECT_EQ(second->GetName(), "A''");
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(third.Get(), second.Get());
    EXPECT_EQ(CountOf(*first), 3);
}

TEST_F(ScreenListTest, AssigningAHolderItsOwnScreenChangesNeitherCountNorRegistration)
{
    RefCounterPtr<test::ProbeScreen> probe = MakeProbe("A");
    ScreenRefCounterPtr<test::ProbeScreen> holder(probe.Get());
    const int count = CountOf(*probe);
    // Both the assignment of the held pointer and the self-assignment must keep the count and
    // avoid a second registration.
    holder = probe.Get();
    holder = holder;
    EXPECT_EQ(CountOf(*probe), count);
    probe->Recreate(ProgressInfo::NoProgress());
    EXPECT_EQ(holder->GetName(), "A'");
    // The probe pointer still holds the old screen, so the holder is the replacement's only
    // reference.
    EXPECT_EQ(CountOf(*holder), 1);
}

TEST_F(ScreenListTest, ANullOrForeignReplacementLeavesTheHolderOnTheOldScreen)
{
    RefCounterPtr<test::ProbeScreen> probe = MakeProbe("A");
    ScreenRefCounterPtr<test::ProbeScreen> typed(probe.Get());
    ScreenRefCounterPtr<Screen> plain(probe.Get());
    // A null replacement moves no holder.
    probe->HandOverTo(nullptr);
    EXPECT_EQ(typed.Get(), probe.Get());

    test::LogCapture capture;
    RefCounterPtr<OtherScreen> other(new OtherScreen(*setup.context));
    // The plain holder moves to the OtherScreen while the typed one stays. Exactly one error is
    // logged, naming the foreign type.
    probe->HandOverTo(other.Get());
    EXPECT_EQ(typed.Get(), probe.Get());
    EXPECT_EQ(plain.Get(), other.Get());
    ASSERT_EQ(capture.Count(e_LogRecord::Error), 1u);
    EXPECT_THAT(capture.Records().back().second, HasSubstr("OtherScreen"));
}

TEST_F(ScreenListTest, IdentifiersGrowAcrossListsAndAFreeIdentifierFindsNothing)
{
    RefCounterPtr<CompositeScreen> owner(new CompositeScreen(*setup.context));
    RefCounterPtr<test::ProbeScreen> probe = MakeProbe("A");
    ScreenList first(*owner);
    ScreenList second(*owner);
    const ScreenId a = first.AddScreen(*probe);
    // The same screen may sit in several lists; each addition takes the next number from the
    // counter shared by both lists.
    const ScreenId b = second.AddScreen(*probe);
    const ScreenId c = first.AddScreen(*probe);
    EXPECT_EQ(b.GetValue(), a.GetValue() + 1);
    EXPECT_EQ(c.GetValue(), b.GetValue() + 1);
    EXPECT_EQ(first.GetScreen(ScreenId()), nullptr);
    // b belongs to the second list only, and an empty ScreenId finds nothing.
    EXPECT_EQ(first.GetScreen(b), nullptr);
    EXPECT_EQ(second.GetScreen(b), probe.Get());
    first.RemoveScreen(a);
    // Removing a leaves the same screen's other entry c in place.
    EXPECT_EQ(first.GetScreen(c), probe.Get());
}

TEST_F(ScreenListTest, ADisabledChildIsNeitherCalculatedNorDrawnNorOpaqueButTakesPartInActivity)
{
    RefCounterPtr<test::ProbeScreen> a = MakeProbe("A");
    RefCounterPtr<test::ProbeScreen> b = MakeProbe("B");
    b->SetOpaque(true);
    b->SetEnabled(false);
    RefCounterPtr<CompositeScreen> composite(new CompositeScreen(*setup.context, {a.Get(), b.Get()}));
    composite->SetActive(true);
    composite->CalcScene();
    composite->RenderScene();
    EXPECT_EQ(a->GetCalcCount(), 1);
    EXPECT_EQ(b->GetCalcCount(), 0);
    // Only A drew, so the log holds one draw.
    EXPECT_EQ(setup.renderer->GetDrawLog().size(), 1u);
    // B is the only opaque child, and a disabled child does not count, so the composite is
    // transparent; an empty composite is transparent too.
    EXPECT_TRUE(composite->IsTransparent());
    EXPECT_TRUE(b->IsActive());
    b->SetEnabled(true);
    EXPECT_FALSE(composite->IsTransparent());
    EXPECT_TRUE(RefCounterPtr<CompositeScreen>(new CompositeScreen(*setup.context))->IsTransparent());
}

TEST_F(ScreenListTest, ACompositeIsStampedAfterItsChildren)
{
    RefCounterPtr<test::ProbeScreen> a = MakeProbe("A");
    RefCounterPtr<CompositeScreen> composite(new CompositeScreen(*setup.context, {a.Get()}));
    composite->RenderScene();
    // The stamp is taken after drawing: the composite's screen position is one more than its
    // child's.
    EXPECT_EQ(composite->GetZPosition().screen, a->GetZPosition().screen + 1);
}

// Removes one screen from a list, or adds one, when its host is calculated.
class ListChanger : public ScreenEventSink {
public:
    ListChanger(ScreenList & list, Screen & target, bool add) : m_List(list), m_Target(target), m_Add(add) {}
    // Acts once: afterwards m_Add is false and m_Id empty, so any later call only removes by an
    // empty identifier.
    void OnScreenCalcScene(Screen &, float) override
    {
        if (m_Add) {
            m_List.AddScreen(m_Target);
        } else {
            m_List.RemoveScreen(m_Id);
        }
        m_Add = false;
        m_Id = ScreenId();
    }
    // Public so that the test can set it to the identifier that AddScreen returns.
    ScreenId m_Id;

private:
    ScreenList & m_List;
    Screen & m_Target;
    bool m_Add;
};

TEST_F(ScreenListTest, ChildrenRemovedOrAddedDuringACalculationTakeEffectFromTheNextOne)
{
    RefCounterPtr<test::ProbeScreen> a = MakeProbe("A");
    RefCounterPtr<test::ProbeScreen> b = MakeProbe("B");
    RefCounterPtr<test::ProbeScreen> c = MakeProbe("C");
    RefCounterPtr<CompositeScreen> composite(new CompositeScreen(*setup.context));
    ScreenList & list = composite->GetScreens();
    list.AddScreen(*a);
    ListChanger remover(list, *b, false);
    remover.m_Id = list.AddScreen(*b);
    ListChanger adder(list, *c, true);
    // Both sinks fire while A is calculated, in the middle of the composite's pass over its
    // children.
    a->GetEvents().AddSink(remover);
    a->GetEvents().AddSink(adder);

    composite->CalcScene();
    // B, removed during the first pass, is still calculated in it, and C, added then, is not.
    EXPECT_EQ(b->GetCalcCount(), 1);
    EXPECT_EQ(c->GetCalcCount(), 0);
    composite->CalcScene();
    EXPECT_EQ(b->GetCalcCount(), 1);
    EXPECT_EQ(c->GetCalcCount(), 1);
    EXPECT_EQ(a->GetCalcCount(), 2);
    // Detached while both changers still exist.
    a->GetEvents().RemoveSink(remover);
    a->GetEvents().RemoveSink(adder);
}

TEST_F(ScreenListTest, RemovalKeepsAChildsActivityAndClearingDeactivates)
{
    RefCounterPtr<test::ProbeScreen> a = MakeProbe("A");
    RefCounterPtr<test::ProbeScreen> b = MakeProbe("B");
    RefCounterPtr<CompositeScreen> composite(new CompositeScreen(*setup.context));
    composite->SetActive(true);
    const ScreenId id = composite->GetScreens().AddScreen(*a);
    composite->GetScreens().AddScreen(*b);
    EXPECT_TRUE(a->IsActive());
    composite->GetScreens().RemoveScreen(id);
    // Removing a child leaves it active, while Clear deactivates the children it takes away.
    EXPECT_TRUE(a->IsActive());
    composite->GetScreens().Clear();
    EXPECT_FALSE(b->IsActive());
    EXPECT_TRUE(composite->GetScreens().IsEmpty());
}

TEST_F(ScreenListTest, RemovingByPredicateTestsTheEntryThatMovesIntoThePlace)
{
    struct Named : ScreenPredicate {
        bool operator()(Screen * screen) const override
        {
            // True for every screen but the one named "keep", so it marks what is removed.
            return static_cast<test::ProbeScreen *>(screen)->GetName() != "keep";
        }
    } notKept;
    RefCounterPtr<test::ProbeScreen> keep = MakeProbe("keep");
    RefCounterPtr<test::ProbeScreen> drop = MakeProbe("drop");
    RefCounterPtr<CompositeScreen> composite(new CompositeScreen(*setup.context, {drop.Get(), drop.Get(), keep.Get(), drop.Get()}));
    // After the first drop goes, the second drop moves into its place and is tested as well, so
    // both leave.
    composite->GetScreens().RemoveScreens(notKept);
    std::vector<ScreenRefCounterPtr<Screen>> left;
    composite->GetScreens().GetScreenVector(left);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Get(), keep.Get());
    // GetScreen with the predicate finds nothing once every match is gone.
    EXPECT_EQ(composite->GetScreens().GetScreen(notKept), nullptr);
}

TEST_F(ScreenListTest, RecreatingFourChildrenGivesThemQuartersOfTheProgress)
{
    std::vector<ScreenRefCounterPtr<Screen>> screens;
    std::vector<RefCounterPtr<test::ProbeScreen>> probes;
    for (const char * name : {"A", "B", "C", "D"}) {
        probes.push_back(MakeProbe(name));
        screens.push_back(probes.back().Get());
    }
    RefCounterPtr<CompositeScreen> composite(new CompositeScreen(*setup.context, screens));
    composite->Recreate(ProgressInfo::NoProgress());
    std::vector<float> ranges;
    for (const RefCounterPtr<test::ProbeScreen> & probe : probes) {
        ranges.insert(ranges.end(), probe->GetRecreateRanges().begin(), probe->GetRecreateRanges().end());
    }
    // Each of the four children gets its own quarter of 0 to 1, in the list's order.
    EXPECT_THAT(ranges, ElementsAre(0.0f, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1.0f));
    std::vector<ScreenRefCounterPtr<Screen>> now;
    composite->GetScreens().GetScreenVector(now);
    // The children are replaced by their recreations in place, D' still fourth.
    EXPECT_EQ(static_cast<test::ProbeScreen *>(now[3].Get())->GetName(), "D'");
}

TEST_F(ScreenListTest, AListFollowsARecreatedChildsEventsAndLetsGoOfThemWhenItDies)
{
    RefCounterPtr<test::ProbeScreen> probe = MakeProbe("A");
    test::ScreenEventLog events(log);
    RefCounterPtr<CompositeScreen> composite(new CompositeScreen(*setup.context, {probe.Get()}));
    // The list as an event source passes on the events of its children.
    composite->GetScreens().AddSink(events);
    probe->Recreate(ProgressInfo::NoProgress());
    std::vector<ScreenRefCounterPtr<Screen>> now;
    composite->GetScreens().GetScreenVector(now);
    log.clear();
    now[0]->SetActive(true);
    // The replacement's own OnActivate, then OnScreenActivate through the list.
    EXPECT_THAT(log, ElementsAre("A':OnActivate", "A':OnScreenActivate"));
    composite->GetScreens().RemoveSink(events);
    composite.Reset();
    // Neither screen keeps a subscription of the dead list.
    log.clear();
    now[0]->SetActive(true);
    probe->SetActive(true);
    // Only each screen's own OnActivate is left; nothing comes through the dead list.
    EXPECT_THAT(log, ElementsAre("A':OnActivate", "A:OnActivate"));
}

TEST_F(ScreenListTest, ACustomMessageToACompositeReachesEveryChildRecursively)
{
    RefCounterPtr<test::ProbeScreen> a = MakeProbe("A");
    RefCounterPtr<test::ProbeScreen> b = MakeProbe("B");
    RefCounterPtr<CompositeScreen> inner(new CompositeScreen(*setup.context, {b.Get()}));
    RefCounterPtr<CompositeScreen> outer(new CompositeScreen(*setup.context, {a.Get(), inner.Get()}));
    test::ScreenEventLog events(log);
    b->GetEvents().AddSink(events);
    outer->SendCustomMessage("m");
    // The outer composite hands the message to A and to the inner composite, which passes it on to
    // B; B's sink logs the OnScreenCustomMessage.
    EXPECT_THAT(log, ElementsAre("A:OnCustomMessage m", "B:OnCustomMessage m", "B:OnScreenCustomMessage m"));
    b->GetEvents().RemoveSink(events);
}

} // namespace
} // namespace zyn
