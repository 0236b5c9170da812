/*
 * A half-open rectangle with width, height, an emptiness test and exact field-by-field equality.
 */
#pragma once

namespace zyn {

// An axis-aligned rectangle; right and bottom lie outside it.
template <class T>
struct RectT {
    T left = T();
    T top = T();
    T right = T();
    T bottom = T();

    RectT() = default;
    RectT(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    T GetWidth() const { return right - left; }
    T GetHeight() const { return bottom - top; }
    // Zero-width and inverted rectangles both count as empty: (5, 0, 3, 10) has width -2 and is
    // empty.
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const RectT & other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const RectT & other) const { return !(*this == other); }
};

} // namespace zyn
