#pragma once

namespace zyn {

// The draw-order stamp of a drawn object: frame, screen and object counters, compared in
// that order. All zero means that nothing was hit.
struct ObjectZPosition {
    int frame = 0;
    int screen = 0;
    int object = 0;

    ObjectZPosition() = default;
    ObjectZPosition(int f, int s, int o) : frame(f), screen(s), object(o) {}

    bool operator<(const ObjectZPosition & other) const
    {
        if (frame != other.frame) {
            return frame < other.frame;
        }
        if (screen != other.screen) {
            return screen < other.screen;
        }
        return object < other.object;
    }
    bool operator>(const ObjectZPosition & other) const { return other < *this; }
    bool operator==(const ObjectZPosition & other) const
    {
        return frame == other.frame && screen == other.screen && object == other.object;
    }
    bool operator!=(const ObjectZPosition & other) const { return !(*this == other); }
};

} // namespace zyn
