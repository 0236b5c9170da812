#include "engine/screens/TransitionNode.h"

#include "engine/screens/Screen.h"

namespace zyn::impl {

TransitionNode::TransitionNode(ScreenTransition * transition, TransitionNode * previous, TransitionTrigger * trigger)
    : m_pTransition(transition), m_pPrevious(previous), m_pTrigger(trigger)
{
    m_pTransition->GetScreen().GetEvents().AddSink(*this);
}

TransitionNode::~TransitionNode()
{
    m_pTransition->GetScreen().GetEvents().RemoveSink(*this);
}

bool TransitionNode::IsReady() const
{
    if (m_pTrigger && !m_pTrigger->IsTriggered()) {
        return false;
    }
    if (!m_pPrevious) {
        return true;
    }
    if (!m_pPrevious->IsReady()) {
        return false;
    }
    if (m_pTransition->IsWaitForPreviousOver()) {
        return m_pPrevious->IsOver();
    }
    const ScreenTransition & previous = m_pPrevious->GetTransition();
    return m_pPrevious->IsOver() || m_pTransition->IsTransparent() ||
           (previous.IsTransparent() && previous.IsCloseTransition());
}

void TransitionNode::CalcScene()
{
    // The walk may release nodes, this one included.
    RefCounterPtr<TransitionNode> self(this);
    if (m_pPrevious) {
        m_pPrevious->CalcScene();
    }
    if (!IsReady()) {
        return;
    }
    m_pTransition->CalcScene();
    if (m_pPrevious && (!m_pTransition->IsTransparent() || m_pTransition->IsCloseTransition())) {
        m_pPrevious.Reset();
    }
}

const TransitionNode * TransitionNode::FindReady() const
{
    const TransitionNode * node = this;
    while (node && !node->IsReady()) {
        node = node->m_pPrevious.Get();
    }
    return node;
}

TransitionNode * TransitionNode::FindReady()
{
    return const_cast<TransitionNode *>(static_cast<const TransitionNode *>(this)->FindReady());
}

template <class Visit>
void TransitionNode::VisitReadyOldestFirst(Visit visit)
{
    TransitionNode * ready = FindReady();
    if (!ready) {
        return;
    }
    // The older nodes lie below: seen through a transparent transition, and covered by an
    // opaque one in the single frame before its calculation lets them go. A ready node's
    // older nodes are all ready.
    if (ready->m_pPrevious) {
        ready->m_pPrevious->VisitReadyOldestFirst(visit);
    }
    visit(*ready);
}

void TransitionNode::RenderOffscreen()
{
    VisitReadyOldestFirst([](TransitionNode & node) { node.m_pTransition->GetScreen().RenderOffscreen(); });
}

void TransitionNode::RenderScene()
{
    VisitReadyOldestFirst([](TransitionNode & node) { node.m_pTransition->RenderScene(); });
}

void TransitionNode::OnScreenRecreate(Screen & old, Screen * replacement)
{
    // Fired before the holders move: the transition still holds the old screen.
    if (&old == &m_pTransition->GetScreen()) {
        Screen::MoveEventsSubscription(*this, old, replacement);
    }
    ScreenEventRelay::OnScreenRecreate(old, replacement);
}

} // namespace zyn::impl
