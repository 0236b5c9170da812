#pragma once

#include "engine/runtime/Point.h"

#include <string>
#include <vector>

namespace zyn {

// A display or window resolution with its colour depth; (0, 0, 0) stands for no mode.
class VideoMode {
public:
    VideoMode() = default;
    VideoMode(int width, int height, unsigned bitsPerPixel)
        : m_Width(width), m_Height(height), m_BitsPerPixel(bitsPerPixel) {}

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    unsigned GetBitsPerPixel() const { return m_BitsPerPixel; }
    bool IsNull() const { return m_Width == 0 && m_Height == 0 && m_BitsPerPixel == 0; }

    bool operator==(const VideoMode & other) const
    {
        return m_Width == other.m_Width && m_Height == other.m_Height && m_BitsPerPixel == other.m_BitsPerPixel;
    }
    bool operator!=(const VideoMode & other) const { return !(*this == other); }
    operator PointT<int>() const { return PointT<int>(m_Width, m_Height); }

    // "1024x768x32".
    std::string CreateDisplayString() const;
    // The modes' strings joined with ", ".
    static std::string CreateDisplayString(const std::vector<VideoMode> & modes);
    // The width, height and bits of a display string as saved ("1024x768x32", any one
    // character between them); empty unless the text holds the three whole numbers.
    static std::vector<double> NumbersOfDisplayString(const std::string & text);
    static bool ReadsAsDisplayString(const std::string & text);

private:
    int m_Width = 0;
    int m_Height = 0;
    unsigned m_BitsPerPixel = 0;
};

// Orders modes by width, then height, then bits per pixel.
struct VideoModeLessCompare {
    bool operator()(const VideoMode & a, const VideoMode & b) const;
};

// The resolutions a game is designed for: ranges of widths and heights plus fixed modes.
class DesignVideoModes {
public:
    DesignVideoModes() = default;
    // Each pair is put into order.
    DesignVideoModes(int widthA, int widthB, int heightA, int heightB, int bits);

    bool IsSupportedMode(const VideoMode & mode) const;
    bool IsEmpty() const;
    void SetDefault();

    const std::vector<VideoMode> & GetFixedModes() const { return m_FixedModes; }
    int GetMinWidth() const { return m_MinWidth; }
    int GetMaxWidth() const { return m_MaxWidth; }
    int GetMinHeight() const { return m_MinHeight; }
    int GetMaxHeight() const { return m_MaxHeight; }
    unsigned GetBitsPerPixel() const { return m_BitsPerPixel; }

private:
    friend DesignVideoModes ParseResolutionsString(const std::string &, const std::string &, const std::string &,
        unsigned);

    std::vector<VideoMode> m_FixedModes;
    int m_MinWidth = 0;
    int m_MaxWidth = 0;
    int m_MinHeight = 0;
    int m_MaxHeight = 0;
    unsigned m_BitsPerPixel = 32;
};

// The smallest window a game can be played in: a smaller fixed mode is left out.
constexpr int c_MinPlayableWidth = 320;
constexpr int c_MinPlayableHeight = 240;
// What the log calls the text of the fixed modes.
extern const char c_FixedModesKind[];

// Builds the design from the settings' texts: ranges such as "640x1920" and a comma-separated
// list of fixed modes such as "800x600, 1024-768". Each pair must read whole ("800x6OO" does
// not); a fixed mode that does not, or that is smaller than the smallest playable window, is
// left out.
DesignVideoModes ParseResolutionsString(const std::string & rangeX, const std::string & rangeY,
    const std::string & fixedModes, unsigned bits);
// Whether every fixed mode of the text reads and is playable (true for an empty text).
bool ReadsFixedModes(const std::string & fixedModes);
// The width and height of each fixed mode that reads, for their limits.
std::vector<double> FixedModeNumbers(const std::string & fixedModes);
// What the log calls the text of a range of window sizes.
extern const char c_SizeRangeKind[];
// Whether the range reads whole, as ParseResolutionsString takes it (true for an empty text,
// which gives no range).
bool ReadsSizeRange(const std::string & range);
// Both ends of a range that reads, for their limits.
std::vector<double> SizeRangeNumbers(const std::string & range);

} // namespace zyn
