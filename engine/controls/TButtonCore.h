#pragma once

#include "engine/controls/TButtonAnimation.h"
#include "engine/runtime/EventSource.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/TouchInput.h"

#include <string>

namespace zyn {

class Screen;
class TControl;
class TSound;

namespace impl {

class TButtonCore;

// What a button core tells its owner.
class TButtonCoreEventSink {
public:
    virtual ~TButtonCoreEventSink() = default;
    virtual void OnButtonCoreStateChanged(TButtonCore &, e_TButtonState) {}
    virtual void OnButtonCoreClickEx(TButtonCore &, e_MouseButton) {}
    virtual void OnButtonCoreLongPress(TButtonCore &) {}
};

// The input state machine of push buttons and check boxes. It hears the owner's mouse and
// touch relays (which admit events only while the owner is interactive) and the screen's
// events, decides the look, and reports state changes, clicks and long presses. A release
// over the control is a click whatever happened at the press.
class TButtonCore : public virtual RefCounter,
                    public EventSourceT<TButtonCoreEventSink>,
                    public MouseInputEventSink,
                    public TouchInputEventSink,
                    public ScreenEventSink {
public:
    TButtonCore(const std::string & objectName, const std::string & typeName, Screen & screen, TControl & control,
                EventSourceT<MouseInputEventSink> & mouse, EventSourceT<TouchInputEventSink> & touch,
                TButtonTheme & theme, TControlMask * coreMask);
    ~TButtonCore() override;
    TButtonCore(const TButtonCore &) = delete;
    // The set-up every owner does: a core over the theme and the core mask, with the sounds of
    // the owner's node, placed by that node and censored by the owner. The
    // owner subscribes once its own set-up is done (an owner under construction has no
    // reference yet that a handler could hold), and undoes both with ReleaseOwner.
    static RefCounterPtr<TButtonCore> CreateForOwner(const std::string & typeName, TControl & owner,
                                                     EventSourceT<MouseInputEventSink> & mouse,
                                                     EventSourceT<TouchInputEventSink> & touch,
                                                     TButtonTheme & theme, TControlMask * coreMask);
    void ReleaseOwner(TButtonCoreEventSink & sink);
    TButtonCore & operator=(const TButtonCore &) = delete;

    // Animates, keeps the hover cursor and signals long presses.
    void CalcScene(float dt);
    // Whether the window point lies on the visible, enabled control's hit area.
    bool HitTest(const PointT<int> & windowPoint) const;
    // Re-evaluates the state against whatever is under the mouse now; owners call it after
    // changing a flag.
    void UpdateMouseOver();

    TButtonAnimation & GetAnimation() const { return *m_pAnimation; }
    void SetCoreMask(TControlMask * mask) { m_pCoreMask = mask; }

    void SetGrayed(bool grayed) { m_Grayed = grayed; }
    bool IsGrayed() const { return m_Grayed; }
    void SetDepressed(bool depressed) { m_Depressed = depressed; }
    bool IsDepressed() const { return m_Depressed; }
    void SetDisappeared(bool disappeared) { m_Disappeared = disappeared; }
    bool IsDisappeared() const { return m_Disappeared; }
    void SetHighlighted(bool highlighted) { m_Highlighted = highlighted; }
    bool IsHighlighted() const { return m_Highlighted; }
    float GetLongPressTime() const { return m_LongPressTime; }

    void OnMouseButtonDown(MouseInput & mouse, const MouseInputButtonEvent & event) override;
    void OnMouseButtonUp(MouseInput & mouse, const MouseInputButtonEvent & event) override;
    void OnMouseMove(MouseInput & mouse, const MouseHitTestInfo & info) override;
    void OnMouseLeave(MouseInput & mouse) override;
    void OnMouseHitTest(MouseInput & mouse, MouseHitTestInfo * info) override;
    void OnTouchesBegan(TouchInput & touch, const std::vector<TouchInfo> & touches) override;
    void OnTouchesEnded(TouchInput & touch, const std::vector<TouchInfo> & touches) override;
    void OnTouchesMoved(TouchInput & touch, const std::vector<TouchInfo> & touches) override;
    void OnTouchHitTest(TouchInput & touch, MouseHitTestInfo * info) override;
    void OnQuitScreenLoop(Screen & screen) override;
    void OnScreenDeactivate(Screen & screen) override;

private:
    bool IsFaded() const;
    bool IsControlEnabled() const;
    bool IsOnTop(const ObjectZPosition & z) const;
    e_TButtonState CalcButtonState(const ObjectZPosition & z) const;
    void UpdateState(const ObjectZPosition & z);
    void ApplyState(e_TButtonState state);
    void ResetState();
    void ReportHit(MouseHitTestInfo & info) const;
    void HandlePress(const MouseHitTestInfo & info);
    void HandleRelease(const MouseHitTestInfo & info, e_MouseButton button);

    Screen * m_pScreen;
    TControl * m_pControl;
    EventSourceT<MouseInputEventSink> m_MouseSource;
    EventSourceT<TouchInputEventSink> m_TouchSource;
    std::string m_ObjectName;
    std::string m_TypeName;
    bool m_Grayed = false;
    bool m_Depressed = false;
    bool m_Disappeared = false;
    bool m_Highlighted = false;
    float m_LongPressTime;
    RefCounterPtr<TButtonAnimation> m_pAnimation;
    RefCounterPtr<TControlMask> m_pCoreMask;
    RefCounterPtr<TSound> m_pMouseOverSound;
    RefCounterPtr<TSound> m_pPressedSound;
};

} // namespace impl
} // namespace zyn
