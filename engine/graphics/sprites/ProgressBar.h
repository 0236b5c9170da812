#pragma once

#include <string>

namespace zyn {

class SpriteBase;

enum class e_ProgressBarDirection : int {
    LeftToRight = 0,
    RightToLeft = 1,
    TopToBottom = 2,
    BottomToTop = 3,
};

// "rightleft", "topbottom", "bottomtop"; anything else is left to right.
e_ProgressBarDirection StringToProgressBarDirection(const std::string & text);

// Shows the part of the sprite from start to start + fraction (fractions of its size) in
// the direction's order, by moving its clip rectangle.
void MakeProgressBarEx(e_ProgressBarDirection direction, float start, float fraction, SpriteBase & sprite);
void MakeProgressBar(e_ProgressBarDirection direction, float fraction, SpriteBase & sprite);

} // namespace zyn
