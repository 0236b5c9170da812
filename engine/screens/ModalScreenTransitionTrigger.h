#pragma once

#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TransitionTrigger.h"

namespace zyn::impl {

// Fires once the watched screen becomes active (onActivate) or once its screen loop ends,
// and stays fired. The shade behind a modal popup waits on two of these.
class ModalScreenTransitionTrigger : public TransitionTrigger, public ScreenEventSink {
public:
    ModalScreenTransitionTrigger(Screen & watched, bool onActivate);
    ~ModalScreenTransitionTrigger() override;

    bool IsTriggered() const override { return m_Triggered; }

    void OnQuitScreenLoop(Screen & screen) override;
    void OnScreenActivate(Screen & screen) override;
    void OnScreenRecreate(Screen & old, Screen * replacement) override;

private:
    bool IsWatched(const Screen & screen) const { return &screen == m_pWatched.Get(); }

    ScreenRefCounterPtr<Screen> m_pWatched;
    bool m_OnActivate;
    bool m_Triggered = false;
};

} // namespace zyn::impl
