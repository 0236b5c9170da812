/*
 * Runs a chain of screen transitions as a single screen. ShowScreen and CloseScreen build a
 * transition through MakeTransition and push it as the new head through AddNode, which links it to
 * the former head. Each frame's calculation and drawing are handed to the head node, which walks
 * the older nodes itself. Events reach listeners through m_Relay, which also subscribes to each
 * node. Activity and recreation go to the screens of opening transitions.
 */
#include "engine/screens/TransitionSequence.h"

namespace zyn::impl {
namespace {

// Recurses to the oldest node first, so screens are switched in the order they were opened;
// screens of close transitions are skipped.
void SetOpenScreensActive(TransitionNode * node, bool active)
{
    if (!node) {
        return;
    }
    SetOpenScreensActive(node->GetPrevious(), active);
    if (node->GetTransition().IsOpenTransition()) {
        node->GetTransition().GetScreen().SetActive(active);
    }
}

} // namespace

TransitionSequence::TransitionSequence(GameContext & context, Screen * first, RefCounterPtr<TransitionTrigger> trigger)
    : Screen(context)
{
    // The relay hears the sequence's own events; GetEvents hands out the relay, so listeners
    // subscribe there.
    Screen::GetEvents().AddSink(m_Relay);
    if (first) {
        ShowScreen(*first, nullptr, trigger);
    }
}

TransitionSequence::~TransitionSequence()
{
    Screen::GetEvents().RemoveSink(m_Relay);
    // Unsubscribes the relay from every node still in the chain before the members are destroyed.
    for (TransitionNode * node = m_pHead.Get(); node; node = node->GetPrevious()) {
        node->RemoveSink(m_Relay);
    }
}

void TransitionSequence::ShowScreen(Screen & screen, const TransitionInfo * info,
                                    RefCounterPtr<TransitionTrigger> trigger)
{
    // With an empty chain, or a head that is already closing, this adds nothing, so the current
    // screen is closed at most once.
    CloseScreen(nullptr, nullptr);
    const RefCounterPtr<ScreenTransition> transition = MakeTransition(screen, info, true);
    AddNode(transition.Get(), trigger);
}

void TransitionSequence::CloseScreen(const TransitionInfo * info, RefCounterPtr<TransitionTrigger> trigger)
{
    // A closing head already stands for the close of the current screen; another close would stack
    // a second close transition on the same screen.
    if (!m_pHead || m_pHead->GetTransition().IsCloseTransition()) {
        return;
    }
    const RefCounterPtr<ScreenTransition> transition =
        MakeTransition(m_pHead->GetTransition().GetScreen(), info, false);
    AddNode(transition.Get(), trigger);
}

RefCounterPtr<ScreenTransition> TransitionSequence::MakeTransition(Screen & screen, const TransitionInfo * info,
                                                                   bool open)
{
    // For example, ShowScreen with a null info asks the new screen for its Open transition, and
    // CloseScreen asks the head's screen for its Close one.
    const TransitionInfo chosen = info ? *info : screen.GetTransition(open ? e_Transition::Open : e_Transition::Close);
    // The new transition is given the current head's transition to follow; it is null for the
    // first screen.
    ScreenTransition * previous = m_pHead ? &m_pHead->GetTransition() : nullptr;
    RefCounterPtr<ScreenTransition> transition;
    chosen.CreateTransition(screen, open, previous, transition);
    return transition;
}

void TransitionSequence::AddNode(ScreenTransition * transition, RefCounterPtr<TransitionTrigger> trigger)
{
    // The events of a screen that the head holds come through the new node from now on, so
    // that listeners do not hear them twice while both nodes live.
    if (m_pHead && &m_pHead->GetTransition().GetScreen() == &transition->GetScreen()) {
        m_pHead->RemoveSink(m_Relay);
    }
    // The new node holds the old head, so older nodes stay alive until a node lets its previous
    // one go during calculation.
    m_pHead = new TransitionNode(transition, m_pHead.Get(), trigger.Get());
    m_pHead->AddSink(m_Relay);
}

void TransitionSequence::SetActive(bool active)
{
    SetOpenScreensActive(m_pHead.Get(), active);
    Screen::SetActive(active);
}

bool TransitionSequence::IsActive() const
{
    for (const TransitionNode * node = m_pHead.Get(); node; node = node->GetPrevious()) {
        if (node->GetTransition().IsOpenTransition()) {
            // Only the newest opening screen answers. With only closing transitions, or none at
            // all, the sequence reports itself inactive.
            return node->GetTransition().GetScreen().IsActive();
        }
    }
    return false;
}

bool TransitionSequence::IsTransparent() const
{
    // While the head waits, is still running, or is closing, whatever lies below may show through,
    // so the sequence counts as transparent.
    if (!m_pHead || !m_pHead->IsReady()) {
        return true;
    }
    const ScreenTransition & head = m_pHead->GetTransition();
    if (!head.IsTransitionOver() || head.IsCloseTransition()) {
        return true;
    }
    return head.GetScreen().IsTransparent();
}

void TransitionSequence::Recreate(ProgressInfo progress)
{
    // Only a head that opens a screen is recreated; a head that closes one is left as it is.
    if (m_pHead && m_pHead->GetTransition().IsOpenTransition()) {
        m_pHead->GetTransition().GetScreen().Recreate(progress);
    }
}

void TransitionSequence::CalcScene()
{
    if (m_pHead) {
        m_pHead->CalcScene();
    }
}

void TransitionSequence::RenderOffscreen()
{
    if (m_pHead) {
        m_pHead->RenderOffscreen();
    }
}

void TransitionSequence::RenderScene()
{
    if (m_pHead) {
        m_pHead->RenderScene();
    }
}

} // namespace zyn::impl
