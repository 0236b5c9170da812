#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class Screen;
class ScreenTransition;

// What happens to a screen; each event is fired after the screen's own hook of the same name.
class ScreenEventSink {
public:
    virtual ~ScreenEventSink() = default;
    virtual void OnInitScreenLoop(Screen &, bool /*continued*/) {}
    virtual void OnQuitScreenLoop(Screen &) {}
    virtual void OnScreenShow(Screen &) {}
    virtual void OnScreenHide(Screen &) {}
    virtual void OnScreenActivate(Screen &) {}
    virtual void OnScreenDeactivate(Screen &) {}
    virtual void OnScreenTransitionStarted(Screen &, RefCounterPtr<ScreenTransition>) {}
    virtual void OnScreenTransitionOver(Screen &, RefCounterPtr<ScreenTransition>) {}
    virtual void OnScreenCalcScene(Screen &, float /*dt*/) {}
    virtual void OnScreenRecreate(Screen & /*old*/, Screen * /*replacement*/) {}
    virtual void OnScreenCustomMessage(Screen &, const std::string &) {}
};

} // namespace zyn
