#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/shell/KeyboardInput.h"

namespace zyn {

class Window;

// Decides which single control of a screen receives the screen's keyboard events.
class KeyboardFocus {
public:
    KeyboardFocus(EventSourceT<KeyboardInputEventSink> & source, Window & window);
    ~KeyboardFocus();
    KeyboardFocus(const KeyboardFocus &) = delete;
    KeyboardFocus & operator=(const KeyboardFocus &) = delete;

    // Null takes the focus from every control.
    void SetFocus(KeyboardInputEventSink * sink);
    KeyboardInputEventSink * GetFocus() const { return m_pFocused; }

private:
    EventSourceT<KeyboardInputEventSink> & m_Source;
    KeyboardInputEventSink * m_pFocused = nullptr;
    RefCounterPtr<Window> m_pWindow;
};

} // namespace zyn
