#pragma once

#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventRelay.h"
#include "engine/screens/TransitionNode.h"
#include "engine/screens/TransitionTrigger.h"

namespace zyn::impl {

// A screen that shows other screens through their transitions. Showing a screen closes the
// one shown so far and opens the new one; each frame the chain of nodes decides which
// transitions may run, calculates and draws them oldest first, and drops older nodes once a
// newer transition covers them. Listeners on the sequence hear its own events and those of
// every screen that one of its nodes holds.
class TransitionSequence : public Screen {
public:
    // first, when given, is shown at once with its own open transition and the trigger.
    TransitionSequence(GameContext & context, Screen * first, RefCounterPtr<TransitionTrigger> trigger);
    ~TransitionSequence() override;

    // Closes the current screen, then opens screen; info null means the screens' own.
    void ShowScreen(Screen & screen, const TransitionInfo * info, RefCounterPtr<TransitionTrigger> trigger);
    // Closes the current screen when it is opening or open; nothing otherwise.
    void CloseScreen(const TransitionInfo * info, RefCounterPtr<TransitionTrigger> trigger);
    RefCounterPtr<ScreenTransition> MakeTransition(Screen & screen, const TransitionInfo * info, bool open);
    void AddNode(ScreenTransition * transition, RefCounterPtr<TransitionTrigger> trigger);

    // The newest node; the sequence's transitions are over when it is.
    TransitionNode * GetHead() const { return m_pHead.Get(); }

    // The screens of opening or open transitions, oldest first, then the sequence itself.
    void SetActive(bool active) override;
    // The newest screen that is opening or open answers.
    bool IsActive() const override;
    bool IsTransparent() const override;
    void Recreate(ProgressInfo progress) override;
    void CalcScene() override;
    void RenderOffscreen() override;
    void RenderScene() override;
    const EventSourceT<ScreenEventSink> & GetEvents() const override { return m_Relay; }

private:
    RefCounterPtr<TransitionNode> m_pHead;
    ScreenEventRelay m_Relay;
};

} // namespace zyn::impl
