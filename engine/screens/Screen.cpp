/*
 * Ties each screen to the window's input through three relays and to the renderer through a clock
 * of its own. Activity drives both: activating resumes the clock and opens the relays, and
 * deactivating pauses, blocks and drops any input trap. Transitions switch activity, and the
 * screen loop marks while the screen runs. HandleRecreate passes the loop mark, modal mark,
 * activity and holders on to a replacement.
 */
#include "engine/screens/Screen.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/shell/Window.h"

namespace zyn {

Screen::Screen(GameContext & context)
    : m_pContext(&context), m_KeyboardFocus(m_KeyboardRelay, context.GetWindow())
{
    // The screen hears its own input first, before any control subscribed later.
    m_KeyboardRelay.AddSink(*this);
    m_MouseRelay.AddSink(*this);
    m_TouchRelay.AddSink(*this);
    // Until SetActive(true) the relays stay blocked and the clock paused, so a screen that is
    // built but not yet shown gets neither input nor time.
    BlockEvents(true);
    Window & window = context.GetWindow();
    window.GetKeyboardInput().GetEventSource().AddSink(m_KeyboardRelay);
    window.GetMouseInput().GetEventSource().AddSink(m_MouseRelay);
    window.GetTouchInput().GetEventSource().AddSink(m_TouchRelay);
    GetRenderer().CreateClock(m_pClock);
    m_pClock->PauseTime();
}

Screen::~Screen()
{
    Window & window = GetWindow();
    // The trap is released before the relays leave the window sources, so no source is left
    // trapping a relay that is gone.
    ReleaseEventsTrap();
    window.GetKeyboardInput().GetEventSource().RemoveSink(m_KeyboardRelay);
    window.GetMouseInput().GetEventSource().RemoveSink(m_MouseRelay);
    window.GetTouchInput().GetEventSource().RemoveSink(m_TouchRelay);
    GetRenderer().ReleaseClock(m_pClock.Get());
}

Renderer & Screen::GetRenderer() const
{
    return m_pContext->GetRenderer();
}

GraphicCache & Screen::GetGraphicFactory() const
{
    return m_pContext->GetGraphicFactory();
}

BitmapFontManager & Screen::GetFontManager() const
{
    return m_pContext->GetFontManager();
}

CursorManager & Screen::GetCursorManager() const
{
    return m_pContext->GetCursorManager();
}

Window & Screen::GetWindow() const
{
    return m_pContext->GetWindow();
}

WorldProjection & Screen::GetWorldProjection() const
{
    return m_pContext->GetWorldProjection();
}

void Screen::SetActive(bool active)
{
    // Repeating the same value does nothing, so each change is signalled once.
    if (m_Active == active) {
        return;
    }
    m_Active = active;
    if (active) {
        m_pClock->ResumeTime();
        BlockEvents(false);
        // The on-screen keyboard comes back only when a control holds the focus.
        if (m_KeyboardFocus.GetFocus()) {
            GetWindow().ShowKeyboard(true);
        }
        OnActivate();
        m_Events.Signal(&ScreenEventSink::OnScreenActivate, *this);
        return;
    }
    // Deactivation undoes activation in reverse order: drop traps, stop time, block input and hide
    // the on-screen keyboard, then tell the subclass and listeners.
    ReleaseEventsTrap();
    m_pClock->PauseTime();
    BlockEvents(true);
    GetWindow().ShowKeyboard(false);
    OnDeactivate();
    m_Events.Signal(&ScreenEventSink::OnScreenDeactivate, *this);
}

void Screen::TransitionStarted(ScreenTransition & transition)
{
    OnTransitionStarted(transition);
    m_Events.Signal(&ScreenEventSink::OnScreenTransitionStarted, *this, RefCounterPtr<ScreenTransition>(&transition));
    // Only a transition that is not an open one deactivates and hides the screen at its start.
    if (transition.IsOpenTransition()) {
        return;
    }
    SetActive(false);
    OnScreenHide();
    m_Events.Signal(&ScreenEventSink::OnScreenHide, *this);
}

void Screen::TransitionOver(ScreenTransition & transition)
{
    OnTransitionOver(transition);
    m_Events.Signal(&ScreenEventSink::OnScreenTransitionOver, *this, RefCounterPtr<ScreenTransition>(&transition));
    // Likewise, a transition that is not a close one activates and shows the screen when it ends.
    if (transition.IsCloseTransition()) {
        return;
    }
    SetActive(true);
    OnScreenShow();
    m_Events.Signal(&ScreenEventSink::OnScreenShow, *this);
}

void Screen::CalcScene()
{
    m_Events.Signal(&ScreenEventSink::OnScreenCalcScene, *this, m_pClock->GetTimeDelta());
}

void Screen::RenderScene()
{
    StampZPosition();
}

void Screen::StampZPosition()
{
    m_ZPosition = GetRenderer().NextScreenZPosition();
}

void Screen::InitScreenLoop(bool continued)
{
    // A running loop is not started again, so OnInitScreenLoop fires once per run.
    if (m_LoopRunning) {
        return;
    }
    m_LoopRunning = true;
    // Input stays blocked for an inactive screen even while its loop runs.
    BlockEvents(!m_Active);
    OnInitScreenLoop(continued);
    m_Events.Signal(&ScreenEventSink::OnInitScreenLoop, *this, continued);
}

void Screen::QuitScreenLoop()
{
    m_LoopRunning = false;
    // Unlike InitScreenLoop there is no guard: each call blocks input and signals again.
    BlockEvents(true);
    OnQuitScreenLoop();
    m_Events.Signal(&ScreenEventSink::OnQuitScreenLoop, *this);
}

void Screen::GetScreenRect(RectT<float> & rect) const
{
    GetProjectedRect(rect);
}

void Screen::GetProjectedRect(RectT<float> & rect) const
{
    // Only the first rectangle is wanted; the null skips the second output.
    GetWorldProjection().GetMapRects(GetWindow().GetVideoModeSize(), &rect, nullptr);
}

CoordConv Screen::GetCoordConv() const
{
    return GetWorldProjection().GetCoordConv(GetWindow());
}

void Screen::SetEventsTrap(bool keyboard, bool mouseAndTouch)
{
    Window & window = GetWindow();
    if (keyboard) {
        window.GetKeyboardInput().GetEventSource().SetEventsTrap(m_KeyboardRelay);
    }
    if (mouseAndTouch) {
        window.GetMouseInput().GetEventSource().SetEventsTrap(m_MouseRelay);
        window.GetTouchInput().GetEventSource().SetEventsTrap(m_TouchRelay);
    }
}

void Screen::ReleaseEventsTrap()
{
    Window & window = GetWindow();
    window.GetKeyboardInput().GetEventSource().ReleaseEventsTrap(m_KeyboardRelay);
    window.GetMouseInput().GetEventSource().ReleaseEventsTrap(m_MouseRelay);
    window.GetTouchInput().GetEventSource().ReleaseEventsTrap(m_TouchRelay);
}

void Screen::SendCustomMessage(const std::string & message)
{
    // The screen's own handler runs before listeners; FireCustomMessage signals listeners alone.
    OnCustomMessage(message);
    FireCustomMessage(message);
}

void Screen::FireCustomMessage(const std::string & message)
{
    m_Events.Signal(&ScreenEventSink::OnScreenCustomMessage, *this, message);
}

void Screen::HandleRecreate(Screen * replacement)
{
    if (!replacement) {
        return;
    }
    // Listeners hear of the recreation while holders still point to this screen, which
    // ModalScreenTransitionTrigger relies on.
    m_Events.Signal(&ScreenEventSink::OnScreenRecreate, *this, replacement);
    replacement->m_LoopRunning = m_LoopRunning;
    // The loop that runs on this screen now runs on the replacement.
    replacement->m_Modal = m_Modal;
    replacement->CalcScene();
    // Activity moves only from an active screen; otherwise the replacement keeps its own state.
    if (m_Active) {
        SetActive(false);
        replacement->SetActive(true);
    }
    // Re-pointing holders may drop their references to this screen; this one keeps it alive until
    // the signal returns.
    RefCounterPtr<Screen> self(this);
    m_PointerSinks.Signal(&impl::ScreenPtrEventSink::OnScreenReplaced, *this, replacement);
}

void Screen::MoveEventsSubscription(ScreenEventSink & sink, Screen & old, Screen * replacement)
{
    // With no replacement the sink stays on the old screen.
    if (!replacement) {
        return;
    }
    old.GetEvents().RemoveSink(sink);
    replacement->GetEvents().AddSink(sink);
}

void Screen::BlockEvents(bool block)
{
    m_KeyboardRelay.BlockEvents(block);
    m_MouseRelay.BlockEvents(block);
    m_TouchRelay.BlockEvents(block);
}

} // namespace zyn
