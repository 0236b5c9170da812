#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenEventRelay.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TransitionTrigger.h"

namespace zyn::impl {

// One link of a transition sequence's chain, newest first: a transition, the node that was
// newest before it, and an optional trigger that the node waits for. The node relays its
// screen's events.
class TransitionNode : public virtual RefCounter, public ScreenEventRelay {
public:
    TransitionNode(ScreenTransition * transition, TransitionNode * previous, TransitionTrigger * trigger);
    ~TransitionNode() override;
    TransitionNode(const TransitionNode &) = delete;
    TransitionNode & operator=(const TransitionNode &) = delete;

    // The node's transition may run now.
    bool IsReady() const;
    bool IsOver() const { return IsReady() && m_pTransition->IsTransitionOver(); }

    // Oldest first; a ready opaque or closing transition lets the older nodes go.
    void CalcScene();
    void RenderOffscreen();
    void RenderScene();

    ScreenTransition & GetTransition() const { return *m_pTransition; }
    TransitionNode * GetPrevious() const { return m_pPrevious.Get(); }

    // The node follows a recreated screen with its own subscription.
    void OnScreenRecreate(Screen & old, Screen * replacement) override;

private:
    // This node or the newest older one that is ready; null when none is.
    const TransitionNode * FindReady() const;
    TransitionNode * FindReady();
    // Visits the newest ready node and every older one, oldest first.
    template <class Visit>
    void VisitReadyOldestFirst(Visit visit);

    RefCounterPtr<ScreenTransition> m_pTransition;
    RefCounterPtr<TransitionNode> m_pPrevious;
    RefCounterPtr<TransitionTrigger> m_pTrigger;
};

} // namespace zyn::impl
