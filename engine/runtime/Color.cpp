/*
 * Does channel arithmetic on 8-bit colours. Addition saturates the colour channels at 255 but
 * multiplies alpha. Multiplication scales each channel as a fraction of 255, and blending
 * interpolates linearly by f.
 */
#include "engine/runtime/Color.h"

#include <algorithm>

namespace zyn {

namespace {

std::uint8_t AddClamped(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(std::min(255, a + b));
}

std::uint8_t Multiply(std::uint8_t a, std::uint8_t b)
{
    // The product is computed in int, so it cannot wrap, and the division truncates: 128 * 128 /
    // 255 gives 64, while 255 acts as 1.
    return static_cast<std::uint8_t>(a * b / 255);
}

std::uint8_t Blend(std::uint8_t a, std::uint8_t b, float f)
{
    // f = 1 gives a and f = 0 gives b; the result truncates, so f = 0.5 with a = 255 and b = 0
    // gives 127.
    return static_cast<std::uint8_t>(f * a + (1.0f - f) * b);
}

} // namespace

Color & Color::operator+=(const Color & other)
{
    r = AddClamped(r, other.r);
    g = AddClamped(g, other.g);
    b = AddClamped(b, other.b);
    // Alpha is multiplied, not added, so adding a colour with alpha 0 gives a result with alpha 0.
    a = Multiply(a, other.a);
    return *this;
}

Color Color::operator+(const Color & other) const
{
    Color result(*this);
    return result += other;
}

Color & Color::operator*=(const Color & other)
{
    r = Multiply(r, other.r);
    g = Multiply(g, other.g);
    b = Multiply(b, other.b);
    a = Multiply(a, other.a);
    return *this;
}

Color Color::operator*(const Color & other) const
{
    Color result(*this);
    return result *= other;
}

Color Color::AlphaBlend(const Color & other, float f) const
{
    return Color(Blend(r, other.r, f), Blend(g, other.g, f), Blend(b, other.b, f), Blend(a, other.a, f));
}

} // namespace zyn
