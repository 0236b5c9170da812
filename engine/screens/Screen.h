#pragma once

#include "engine/graphics/timing/RendererClock.h"
#include "engine/graphics/view/CoordConv.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ZPosition.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenPtrEventSink.h"
#include "engine/screens/TransitionInfo.h"
#include "engine/shell/KeyboardFocus.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/TouchInput.h"

#include <string>

namespace zyn {

class BitmapFontManager;
class CursorManager;
class GameContext;
class GraphicCache;
class Renderer;
class Window;
class WorldProjection;

// The unit of display, time and input. A screen's clock runs and its input relays are open
// only while it is active: from the end of its open transition to the start of its close
// transition, or while its owner activates it. Its controls subscribe to the screen's own
// keyboard, mouse and touch sources, never to the window's.
class Screen : public virtual RefCounter,
               public KeyboardInputEventSink,
               public MouseInputEventSink,
               public TouchInputEventSink {
public:
    explicit Screen(GameContext & context);
    ~Screen() override;
    Screen(const Screen &) = delete;
    Screen & operator=(const Screen &) = delete;

    virtual void SetActive(bool active);
    virtual bool IsActive() const { return m_Active; }
    virtual void TransitionStarted(ScreenTransition & transition);
    virtual void TransitionOver(ScreenTransition & transition);
    // Whether the layers below stay visible.
    virtual bool IsTransparent() const { return true; }
    virtual WorldProjection & GetWorldProjection() const;
    // Recreatable screens build a replacement of their own class and hand over to it with
    // HandleRecreate.
    virtual void Recreate(ProgressInfo /*progress*/) {}
    virtual void CalcScene();
    virtual void RenderOffscreen() {}
    virtual void RenderScene();
    virtual void InitScreenLoop(bool continued);
    virtual void QuitScreenLoop();
    virtual bool IsScreenLoopRunning() const { return m_LoopRunning; }
    virtual const EventSourceT<ScreenEventSink> & GetEvents() const { return m_Events; }
    // The world rectangle the window shows.
    virtual void GetScreenRect(RectT<float> & rect) const;

    GameContext & GetContext() const { return *m_pContext; }
    Renderer & GetRenderer() const;
    GraphicCache & GetGraphicFactory() const;
    BitmapFontManager & GetFontManager() const;
    CursorManager & GetCursorManager() const;
    Window & GetWindow() const;
    RendererClock & GetClock() const { return *m_pClock; }

    EventSourceT<KeyboardInputEventSink> & GetKeyboardInput() { return m_KeyboardRelay; }
    EventSourceT<MouseInputEventSink> & GetMouseInput() { return m_MouseRelay; }
    EventSourceT<TouchInputEventSink> & GetTouchInput() { return m_TouchRelay; }
    KeyboardFocus & GetKeyboardFocus() { return m_KeyboardFocus; }

    // While set, the window's input of that kind reaches this screen only.
    void SetEventsTrap(bool keyboard, bool mouseAndTouch);
    void ReleaseEventsTrap();
    void SendCustomMessage(const std::string & message);

    CoordConv GetCoordConv() const;
    // The world rectangle the window shows, whatever GetScreenRect answers.
    void GetProjectedRect(RectT<float> & rect) const;
    const ScreenZPosition & GetZPosition() const { return m_ZPosition; }

    const TransitionInfo & GetTransition(e_Transition which) const { return m_Transitions[Index(which)]; }
    void SetTransition(e_Transition which, const TransitionInfo & info) { m_Transitions[Index(which)] = info; }

    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    void SetModal(bool modal) { m_Modal = modal; }
    bool IsModal() const { return m_Modal; }

    // The holders of this screen (ScreenRefCounterPtr) register here to follow recreation.
    void AddPointerSink(impl::ScreenPtrEventSink & sink) const { m_PointerSinks.AddSink(sink); }
    void RemovePointerSink(impl::ScreenPtrEventSink & sink) const { m_PointerSinks.RemoveSink(sink); }

    // Moves a sink's subscription from old's events to the replacement's, for listeners that
    // must stay with a recreated screen.
    static void MoveEventsSubscription(ScreenEventSink & sink, Screen & old, Screen * replacement);

protected:
    // Hands over to a recreated screen: it takes this screen's loop and modal marks and
    // activity, and every holder of this screen is re-pointed to it. Null does nothing.
    virtual void HandleRecreate(Screen * replacement);
    virtual void OnInitScreenLoop(bool /*continued*/) {}
    virtual void OnQuitScreenLoop() {}
    virtual void OnScreenShow() {}
    virtual void OnScreenHide() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnTransitionStarted(ScreenTransition &) {}
    virtual void OnTransitionOver(ScreenTransition &) {}
    virtual void OnCustomMessage(const std::string &) {}

    // Takes the renderer's next screen stamp; every screen that draws does this once.
    void StampZPosition();
    void FireCustomMessage(const std::string & message);

private:
    static int Index(e_Transition which) { return which == e_Transition::Close ? 1 : 0; }
    void BlockEvents(bool block);

    RefCounterPtr<GameContext> m_pContext;
    EventSourceT<impl::ScreenPtrEventSink> m_PointerSinks;
    bool m_Enabled = true;
    ScreenZPosition m_ZPosition;
    bool m_Active = false;
    bool m_Modal = false;
    RefCounterPtr<RendererClock> m_pClock;
    bool m_LoopRunning = false;
    EventSourceT<ScreenEventSink> m_Events;
    KeyboardInputEventRelay m_KeyboardRelay;
    MouseInputEventRelay m_MouseRelay;
    TouchInputEventRelay m_TouchRelay;
    KeyboardFocus m_KeyboardFocus;
    TransitionInfo m_Transitions[2];
};

} // namespace zyn
