#pragma once

#include <cstdint>
#include <tuple>

namespace zyn {

// The renderer's draw-order counters at the moment a screen starts drawing.
struct ScreenZPosition {
    std::int32_t frame = -1;
    std::int32_t screen = 0;
};

// The renderer's draw-order counters at the moment an object is drawn. Within one frame a
// later draw has a larger (frame, screen, object) triple; hit tests compare them.
struct ObjectZPosition {
    std::int32_t frame = -1;
    std::int32_t screen = 0;
    std::int32_t object = 0;

    ObjectZPosition() = default;
    ObjectZPosition(std::int32_t f, std::int32_t s, std::int32_t o) : frame(f), screen(s), object(o) {}

    bool IsNeverDrawn() const { return frame == -1 && screen == 0 && object == 0; }
};

inline bool operator==(const ObjectZPosition & a, const ObjectZPosition & b)
{
    return a.frame == b.frame && a.screen == b.screen && a.object == b.object;
}
inline bool operator!=(const ObjectZPosition & a, const ObjectZPosition & b) { return !(a == b); }
inline bool operator<(const ObjectZPosition & a, const ObjectZPosition & b)
{
    return std::tie(a.frame, a.screen, a.object) < std::tie(b.frame, b.screen, b.object);
}

inline bool operator>(const ObjectZPosition & a, const ObjectZPosition & b) { return b < a; }

inline bool operator==(const ScreenZPosition & a, const ScreenZPosition & b)
{
    return a.frame == b.frame && a.screen == b.screen;
}

} // namespace zyn
