#pragma once

#include <cstdint>

namespace zyn {

// Four bytes red, green, blue, alpha, in that memory order: a colour's memory image is
// exactly these bytes, so arrays of colours are RGBA8 pixel rows.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // Opaque black.
    Color() = default;
    Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    static Color NoColor() { return Color(0, 0, 0, 0); }
    static Color Black() { return Color(0, 0, 0, 255); }
    static Color White() { return Color(255, 255, 255, 255); }
    static Color Gray() { return Color(128, 128, 128, 255); }
    static Color Red() { return Color(255, 0, 0, 255); }
    static Color Green() { return Color(0, 255, 0, 255); }
    static Color Blue() { return Color(0, 0, 255, 255); }
    static Color Yellow() { return Color(255, 255, 0, 255); }
    static Color Magenta() { return Color(255, 0, 255, 255); }
    static Color Cyan() { return Color(0, 255, 255, 255); }

    // Colour channels add and saturate; alpha multiplies.
    Color & operator+=(const Color & other);
    Color operator+(const Color & other) const;
    // Every channel multiplies, 255 standing for 1.
    Color & operator*=(const Color & other);
    Color operator*(const Color & other) const;
    bool operator==(const Color & other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!=(const Color & other) const { return !(*this == other); }

    float GetFloatR() const { return r / 255.0f; }
    float GetFloatG() const { return g / 255.0f; }
    float GetFloatB() const { return b / 255.0f; }
    float GetFloatA() const { return a / 255.0f; }

    // Per channel, alpha included: f * this + (1 - f) * other, truncated.
    Color AlphaBlend(const Color & other, float f) const;
};

static_assert(sizeof(Color) == 4, "a colour is exactly its four bytes");

} // namespace zyn
