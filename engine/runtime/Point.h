/*
 * A plain value pair with componentwise addition and subtraction and exact equality, for whatever
 * T is instantiated with.
 */
#pragma once

namespace zyn {

// A 2D point or size, used in int and float forms.
template <class T>
struct PointT {
    // T() value-initialises, so int and float points start at (0, 0).
    T x = T();
    T y = T();

    PointT() = default;
    PointT(T xValue, T yValue) : x(xValue), y(yValue) {}

    PointT operator+(const PointT & other) const { return PointT(x + other.x, y + other.y); }
    PointT operator-(const PointT & other) const { return PointT(x - other.x, y - other.y); }
    PointT & operator+=(const PointT & other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    PointT & operator-=(const PointT & other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    // Exact comparison, so float points that differ only by rounding are unequal.
    bool operator==(const PointT & other) const { return x == other.x && y == other.y; }
    bool operator!=(const PointT & other) const { return !(*this == other); }
};

} // namespace zyn
