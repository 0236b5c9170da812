#pragma once

#include "engine/runtime/Point.h"

#include <algorithm>

namespace zyn {

// A rectangle: left and top inside, right and bottom outside.
template <class T>
struct RectT {
    T left = T();
    T top = T();
    T right = T();
    T bottom = T();

    RectT() = default;
    RectT(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}
    RectT(const PointT<T> & topLeft, const PointT<T> & size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.x), bottom(topLeft.y + size.y)
    {
    }

    T GetWidth() const { return right - left; }
    T GetHeight() const { return bottom - top; }
    PointT<T> GetSize() const { return PointT<T>(GetWidth(), GetHeight()); }
    PointT<T> GetTopLeft() const { return PointT<T>(left, top); }
    // Halfway between the sides, in T's own arithmetic: integer rectangles round towards zero.
    PointT<T> GetCenter() const { return PointT<T>((left + right) / 2, (top + bottom) / 2); }
    // True when the rectangle holds no point.
    bool IsEmpty() const { return !(left < right && top < bottom); }
    bool Contains(const PointT<T> & p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
    RectT Offset(const PointT<T> & delta) const
    {
        return RectT(left + delta.x, top + delta.y, right + delta.x, bottom + delta.y);
    }

    // The common part of both rectangles; (0, 0, 0, 0) and false when they do not overlap.
    bool Intersect(const RectT & other, RectT & out) const
    {
        RectT common(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                     std::min(bottom, other.bottom));
        if (common.IsEmpty()) {
            out = RectT();
            return false;
        }
        out = common;
        return true;
    }

    // The smallest rectangle holding both; an empty one still counts by its corners.
    RectT Union(const RectT & other) const
    {
        return RectT(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                     std::max(bottom, other.bottom));
    }

    bool operator==(const RectT & other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const RectT & other) const { return !(*this == other); }
};

} // namespace zyn
