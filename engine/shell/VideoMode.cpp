/*
 * Formats and reads video mode texts and decides which modes a design supports. Settings texts go
 * through ReadPair. ParseResolutionsString builds a DesignVideoModes from two range texts and a
 * list of fixed modes, while the Reads and Numbers helpers check the same texts and return their
 * numbers. IsSupportedMode and IsEmpty then answer from the stored ranges and fixed modes.
 */
#include "engine/shell/VideoMode.h"

#include "engine/runtime/StringUtils.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <tuple>

namespace zyn {

const char c_FixedModesKind[] = "a list of window modes such as \"800x600, 1024x768\", none smaller than 320x240";
const char c_SizeRangeKind[] = "a range of window sizes such as \"640-1280\", two whole numbers other than 0";

std::string VideoMode::CreateDisplayString() const
{
    return std::to_string(m_Width) + "x" + std::to_string(m_Height) + "x" + std::to_string(m_BitsPerPixel);
}

std::string VideoMode::CreateDisplayString(const std::vector<VideoMode> & modes)
{
    std::string text;
    for (const VideoMode & mode : modes) {
        if (!text.empty()) {
            text += ", ";
        }
        text += mode.CreateDisplayString();
    }
    return text;
}

std::vector<double> VideoMode::NumbersOfDisplayString(const std::string & text)
{
    std::istringstream stream(text);
    // The classic locale makes number reading independent of the user's locale settings.
    stream.imbue(std::locale::classic());
    long long width = 0;
    long long height = 0;
    long long bits = 0;
    char separator = 0;
    // Each separator is any single character after skipped spaces, and text after the bits is
    // ignored: "1024x768x32" gives {1024, 768, 32}, while "1024x768" fails on the bits and gives
    // an empty list.
    if (!(stream >> width >> separator >> height >> separator >> bits)) {
        return {};
    }
    return {static_cast<double>(width), static_cast<double>(height), static_cast<double>(bits)};
}

bool VideoMode::ReadsAsDisplayString(const std::string & text)
{
    return !NumbersOfDisplayString(text).empty();
}

bool VideoModeLessCompare::operator()(const VideoMode & a, const VideoMode & b) const
{
    // Tuples compare member by member, so 800x600x32 sorts before 800x768x16.
    return std::make_tuple(a.GetWidth(), a.GetHeight(), a.GetBitsPerPixel()) <
           std::make_tuple(b.GetWidth(), b.GetHeight(), b.GetBitsPerPixel());
}

// (1280, 640, 1024, 768, 32) stores widths 640 to 1280 and heights 768 to 1024.
DesignVideoModes::DesignVideoModes(int widthA, int widthB, int heightA, int heightB, int bits)
    : m_MinWidth(std::min(widthA, widthB)), m_MaxWidth(std::max(widthA, widthB)),
      m_MinHeight(std::min(heightA, heightB)), m_MaxHeight(std::max(heightA, heightB)),
      m_BitsPerPixel(static_cast<unsigned>(bits))
{
}

bool DesignVideoModes::IsSupportedMode(const VideoMode & mode) const
{
    // Bits per pixel are never compared, neither in the ranges nor against the fixed modes.
    if (mode.GetWidth() >= m_MinWidth && mode.GetWidth() <= m_MaxWidth && mode.GetHeight() >= m_MinHeight &&
        mode.GetHeight() <= m_MaxHeight) {
        return true;
    }
    return std::any_of(m_FixedModes.begin(), m_FixedModes.end(), [&mode](const VideoMode & fixed) {
        return fixed.GetWidth() == mode.GetWidth() && fixed.GetHeight() == mode.GetHeight();
    });
}

bool DesignVideoModes::IsEmpty() const
{
    // A design is empty only with no fixed modes and an inverted range; all-zero bounds are not
    // inverted, so a default design is not empty.
    return m_FixedModes.empty() && (m_MaxWidth < m_MinWidth || m_MaxHeight < m_MinHeight);
}

void DesignVideoModes::SetDefault()
{
    // Only the ranges and bits change; fixed modes are kept.
    m_MinWidth = 480;
    m_MaxWidth = 1280;
    m_MinHeight = 320;
    m_MaxHeight = 1024;
    m_BitsPerPixel = 32;
}

namespace {

// Reads the whole text as "<int><one separator character><int>"; both numbers must be
// non-zero.
bool ReadPair(const std::string & text, int & first, int & second)
{
    if (text.empty()) {
        return false;
    }
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // Extraction into a char skips whitespace, so "800 x 600" reads as 800 and 600.
    char separator = 0;
    in >> first >> separator >> second;
    if (in.fail()) {
        return false;
    }
    in >> std::ws;
    // Only trailing spaces may follow, so "800x600x32" fails with "x32" left over; zero is
    // rejected, but negative numbers are not.
    return in.eof() && first != 0 && second != 0;
}

// A fixed mode that reads whole and is playable.
bool ReadFixedMode(const std::string & text, int & width, int & height)
{
    // "300x200" reads but is below 320x240, so it is rejected.
    return ReadPair(text, width, height) && width >= c_MinPlayableWidth && height >= c_MinPlayableHeight;
}

} // namespace

DesignVideoModes ParseResolutionsString(const std::string & rangeX, const std::string & rangeY,
    const std::string & fixedModes, unsigned bits)
{
    DesignVideoModes design;
    design.m_BitsPerPixel = bits;
    int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    // Both ranges must read or neither is used, which leaves all four bounds at 0.
    if (ReadPair(rangeX, minWidth, maxWidth) && ReadPair(rangeY, minHeight, maxHeight)) {
        design.m_MinWidth = minWidth;
        design.m_MaxWidth = maxWidth;
        design.m_MinHeight = minHeight;
        design.m_MaxHeight = maxHeight;
    }
    std::vector<std::string> parts;
    // Spaces around an entry are absorbed while reading it, so "800x600, 1024x768" yields two
    // modes.
    SplitString(fixedModes, parts, ',');
    for (const std::string & part : parts) {
        int width = 0, height = 0;
        if (ReadFixedMode(part, width, height)) {
            design.m_FixedModes.emplace_back(width, height, bits);
        }
    }
    // Defaults apply only when no fixed mode was read and a range read as inverted, such as rangeX
    // "1280-640".
    if (design.m_FixedModes.empty() && design.IsEmpty()) {
        design.SetDefault();
    }
    return design;
}

bool ReadsFixedModes(const std::string & fixedModes)
{
    std::vector<std::string> parts;
    SplitString(fixedModes, parts, ',');
    return std::all_of(parts.begin(), parts.end(), [](const std::string & part) {
        int width = 0, height = 0;
        return ReadFixedMode(part, width, height);
    });
}

// Reads with ReadPair, not ReadFixedMode, so modes below the playable size still give numbers:
// "800x600, 300x200" gives {800, 600, 300, 200}.
std::vector<double> FixedModeNumbers(const std::string & fixedModes)
{
    std::vector<std::string> parts;
    SplitString(fixedModes, parts, ',');
    std::vector<double> numbers;
    for (const std::string & part : parts) {
        int width = 0, height = 0;
        if (ReadPair(part, width, height)) {
            numbers.insert(numbers.end(), {static_cast<double>(width), static_cast<double>(height)});
        }
    }
    return numbers;
}

bool ReadsSizeRange(const std::string & range)
{
    int low = 0, high = 0;
    // An empty text passes here; any other text must read whole.
    return range.empty() || ReadPair(range, low, high);
}

std::vector<double> SizeRangeNumbers(const std::string & range)
{
    int low = 0, high = 0;
    return ReadPair(range, low, high) ? std::vector<double>{static_cast<double>(low), static_cast<double>(high)}
                                      : std::vector<double>();
}

} // namespace zyn
