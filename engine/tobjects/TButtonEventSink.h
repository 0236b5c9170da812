#pragma once

#include "engine/shell/MouseInput.h"

namespace zyn {

class TButton;

// The looks of a button, in the order its themes and fonts are indexed.
enum class e_TButtonState : int {
    Normal = 0,
    MouseOver = 1,
    Highlighted = 2,
    Pressed = 3,
    Disappearing = 4,
    Grayed = 5,
};

// Hears what a button does; the screen hears it through its control list.
class TButtonEventSink {
public:
    virtual ~TButtonEventSink() = default;
    virtual void OnButtonStateChanged(TButton &, e_TButtonState) {}
    virtual void OnButtonClick(TButton &) {}
    virtual void OnButtonRightClick(TButton &) {}
    virtual void OnButtonClickEx(TButton &, e_MouseButton) {}
    virtual void OnButtonLongPress(TButton &) {}
};

} // namespace zyn
