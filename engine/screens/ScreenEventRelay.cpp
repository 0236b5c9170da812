/*
 * Each handler forwards the screen and arguments it receives, unchanged, to the relay's own
 * listeners through Signal, so a listener added to the relay hears every source the relay itself
 * is added to.
 */
#include "engine/screens/ScreenEventRelay.h"

#include "engine/screens/ScreenTransition.h"

namespace zyn {

void ScreenEventRelay::OnInitScreenLoop(Screen & screen, bool continued)
{
    Signal(&ScreenEventSink::OnInitScreenLoop, screen, continued);
}

void ScreenEventRelay::OnQuitScreenLoop(Screen & screen)
{
    Signal(&ScreenEventSink::OnQuitScreenLoop, screen);
}

void ScreenEventRelay::OnScreenShow(Screen & screen)
{
    Signal(&ScreenEventSink::OnScreenShow, screen);
}

void ScreenEventRelay::OnScreenHide(Screen & screen)
{
    Signal(&ScreenEventSink::OnScreenHide, screen);
}

void ScreenEventRelay::OnScreenActivate(Screen & screen)
{
    Signal(&ScreenEventSink::OnScreenActivate, screen);
}

void ScreenEventRelay::OnScreenDeactivate(Screen & screen)
{
    Signal(&ScreenEventSink::OnScreenDeactivate, screen);
}

void ScreenEventRelay::OnScreenTransitionStarted(Screen & screen, RefCounterPtr<ScreenTransition> transition)
{
    // The transition arrives as a reference of its own, which is handed on to every listener.
    Signal(&ScreenEventSink::OnScreenTransitionStarted, screen, transition);
}

void ScreenEventRelay::OnScreenTransitionOver(Screen & screen, RefCounterPtr<ScreenTransition> transition)
{
    Signal(&ScreenEventSink::OnScreenTransitionOver, screen, transition);
}

void ScreenEventRelay::OnScreenRecreate(Screen & old, Screen * replacement)
{
    // Relayed listeners hear of a recreation during the screen's own signal, so it reaches them
    // before the screen's holders move.
    Signal(&ScreenEventSink::OnScreenRecreate, old, replacement);
}

} // namespace zyn
