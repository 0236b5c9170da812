#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/screens/ScreenEventSink.h"

namespace zyn {

// Passes the screen events it hears on to its own listeners, except the per-frame
// calculation and custom messages, which stay with the screen that fires them.
class ScreenEventRelay : public ScreenEventSink, public EventSourceT<ScreenEventSink> {
public:
    void OnInitScreenLoop(Screen & screen, bool continued) override;
    void OnQuitScreenLoop(Screen & screen) override;
    void OnScreenShow(Screen & screen) override;
    void OnScreenHide(Screen & screen) override;
    void OnScreenActivate(Screen & screen) override;
    void OnScreenDeactivate(Screen & screen) override;
    void OnScreenTransitionStarted(Screen & screen, RefCounterPtr<ScreenTransition> transition) override;
    void OnScreenTransitionOver(Screen & screen, RefCounterPtr<ScreenTransition> transition) override;
    void OnScreenRecreate(Screen & old, Screen * replacement) override;
};

} // namespace zyn
