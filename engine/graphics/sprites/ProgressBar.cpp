/*
 * Turns a direction name into a progress-bar direction and makes a sprite into a bar by narrowing
 * its clip rectangle along one axis; MakeProgressBar is the case with start 0.
 */
#include "engine/graphics/sprites/ProgressBar.h"

#include "engine/graphics/sprites/SpriteBase.h"

namespace zyn {

e_ProgressBarDirection StringToProgressBarDirection(const std::string & text)
{
    if (text == "rightleft") {
        return e_ProgressBarDirection::RightToLeft;
    }
    if (text == "topbottom") {
        return e_ProgressBarDirection::TopToBottom;
    }
    if (text == "bottomtop") {
        return e_ProgressBarDirection::BottomToTop;
    }
    return e_ProgressBarDirection::LeftToRight;
}

void MakeProgressBarEx(e_ProgressBarDirection direction, float start, float fraction, SpriteBase & sprite)
{
    const int w = sprite.GetWidth();
    const int h = sprite.GetHeight();
    // Start and fraction are truncated to whole pixels separately, then added: for size 200, start
    // 0.25 and fraction 0.5, this gives 50 + 100 = 150.
    auto shown = [start, fraction](int size) {
        return static_cast<int>(start * static_cast<float>(size)) + static_cast<int>(fraction * static_cast<float>(size));
    };
    switch (direction) {
    // The clip always begins at the direction's leading edge: with w 200 and shown 150, the clip
    // is 0..150.
    case e_ProgressBarDirection::LeftToRight:
        sprite.SetClipRect(RectT<int>(0, 0, shown(w), h));
        break;
    case e_ProgressBarDirection::RightToLeft:
        // Anchored at the right edge: with w 200 and shown 150, the clip is 50..200.
        sprite.SetClipRect(RectT<int>(w - shown(w), 0, w, h));
        break;
    case e_ProgressBarDirection::TopToBottom:
        sprite.SetClipRect(RectT<int>(0, 0, w, shown(h)));
        break;
    case e_ProgressBarDirection::BottomToTop:
        sprite.SetClipRect(RectT<int>(0, h - shown(h), w, h));
        break;
    // A value outside the four enumerators shows the whole sprite.
    default:
        sprite.SetClipRect(RectT<int>(0, 0, w, h));
        break;
    }
}

void MakeProgressBar(e_ProgressBarDirection direction, float fraction, SpriteBase & sprite)
{
    MakeProgressBarEx(direction, 0.0f, fraction, sprite);
}

} // namespace zyn
