#pragma once

#include "engine/shell/KeyboardInput.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/TouchInput.h"
#include "engine/tobjects/TObject.h"

namespace zyn {

// The base of every interactive object. Mouse and touch events come from the screen through
// the control's own relays, which admit them only while the control is mouse-interactive;
// keyboard events come only while the control holds the screen's keyboard focus. The control
// is the first listener of each of its relays, so its inner parts see events after it.
class TControl : public TObject,
                 public KeyboardInputEventSink,
                 public MouseInputEventSink,
                 public MouseInputEventFilter,
                 public TouchInputEventSink,
                 public TouchInputEventFilter {
public:
    TControl(Screen & screen, SettingsNode & node);
    ~TControl() override;

    void SetMouseInteractive(bool interactive) { m_MouseInteractive = interactive; }
    // Its own flag, its parent's interactivity, its enabled state and the tutorial mode.
    bool IsMouseInteractive() const;

    void SetKeyboardFocus();
    bool HasKeyboardFocus() const;

    bool AdmitAnyMouseEvent() const override { return IsMouseInteractive(); }
    bool AdmitAnyTouchEvent() const override { return IsMouseInteractive(); }

protected:
    EventSourceT<KeyboardInputEventSink> & GetKeyboardInput() { return m_KeyboardRelay; }
    EventSourceT<MouseInputEventSink> & GetMouseInput() { return m_MouseRelay; }
    EventSourceT<TouchInputEventSink> & GetTouchInput() { return m_TouchRelay; }

private:
    bool m_MouseInteractive = true;
    // Declared first so that they are destroyed last.
    KeyboardInputEventRelay m_KeyboardRelay;
    MouseInputEventRelay m_MouseRelay;
    TouchInputEventRelay m_TouchRelay;
};

} // namespace zyn
