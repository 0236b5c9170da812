#pragma once

namespace zyn {

// The looks of a button-like control; the numbers are part of the event interface.
enum class e_TButtonState : int {
    Normal = 0,
    // Top-most under the pointer, with neither the left button nor a touch down.
    MouseOver = 1,
    // The mouse-over look because the program asked for it.
    Highlighted = 2,
    // Under the pointer with the left button or a touch down, or held down by the program.
    Pressed = 3,
    // Playing the disappear effect, after which nothing is drawn.
    Disappearing = 4,
    Grayed = 5,
};

} // namespace zyn
