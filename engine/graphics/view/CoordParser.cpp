/*
 * Parses coordinate texts by splitting on ',' or '-' and reading each part either as a keyword
 * with a number or as a plain number through FromXml. The point, range and multi-part readers
 * compute into locals and write their outputs only once the whole text has read, and otherwise
 * write fixed failure values, mostly left or top with 0. ParseRelPosString underlies the point and
 * centre readers, and ParseRange feeds ParseRandomRange.
 */
#include "engine/graphics/view/CoordParser.h"

#include "engine/graphics/view/RandomInRange.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlValue.h"

#include <vector>

namespace zyn {

float ParseFloat(const std::string & text, float defaultValue)
{
    float value = defaultValue;
    return FromXml(text, value) ? value : defaultValue;
}

namespace impl {
namespace {

std::vector<std::string> Split(const std::string & text, char separator)
{
    std::vector<std::string> parts;
    SplitString(text, parts, separator);
    return parts;
}

// False for a word that is no keyword.
bool KeywordToRelPos(bool vertical, const std::string & keyword, e_RelPos & origin)
{
    // An empty keyword, as in "35" or "-3.5", takes the axis's leading edge.
    if (keyword.empty()) {
        origin = vertical ? e_RelPos::Top : e_RelPos::Left;
        return true;
    }
    if (keyword == "abs") {
        origin = e_RelPos::Absolute;
        return true;
    }
    if (keyword == "left") {
        origin = e_RelPos::Left;
        return true;
    }
    if (keyword == "top") {
        origin = e_RelPos::Top;
        return true;
    }
    if (keyword == "right") {
        origin = e_RelPos::Right;
        return true;
    }
    if (keyword == "bottom") {
        origin = e_RelPos::Bottom;
        return true;
    }
    if (keyword == "center") {
        origin = vertical ? e_RelPos::CenterVertical : e_RelPos::CenterHorizontal;
        return true;
    }
    return false;
}

// The keyword and the number after it; false, with the origin and value of an empty text,
// unless the whole text reads.
bool ReadRelPos(bool vertical, const std::string & text, e_RelPos & origin, float & value)
{
    value = 0.0f;
    // The keyword is everything before the first sign, dot or digit: "right 20" splits into
    // "right" and "20", and "center-15" into "center" and "-15".
    std::size_t number = text.find_first_of("+-.0123456789");
    if (!KeywordToRelPos(vertical, TrimString(" \t", text.substr(0, number)), origin)) {
        // An unknown word resets the origin to the axis default, so a failed read leaves left or
        // top with 0.
        KeywordToRelPos(vertical, std::string(), origin);
        return false;
    }
    // A bare keyword such as "right" reads with value 0.
    if (number == std::string::npos) {
        return true;
    }
    float sign = 1.0f;
    // The sign is removed by hand before FromXml reads the magnitude, and a '+' after it is
    // skipped too, so "-+5" gives -5.
    if (text[number] == '-') {
        sign = -1.0f;
        ++number;
    }
    if (number < text.size() && text[number] == '+') {
        ++number;
    }
    if (!FromXml(text.substr(number), value)) {
        KeywordToRelPos(vertical, std::string(), origin);
        value = 0.0f;
        return false;
    }
    value *= sign;
    return true;
}

} // namespace

bool CoordParser::ParseRelPosString(bool vertical, const std::string & text, e_RelPos & origin, float & value)
{
    return ReadRelPos(vertical, text, origin, value);
}

bool CoordParser::ParseXYString(const std::string & text, RelPosOrigin * origin, PointT<float> * point)
{
    const std::vector<std::string> parts = Split(text, ',');
    RelPosOrigin parsedOrigin(e_RelPos::Left, e_RelPos::Top);
    PointT<float> parsedPoint;
    // More than two parts fails. A single part serves both axes, read once as horizontal and once
    // as vertical, so "center" gives (CenterHorizontal, CenterVertical).
    bool read = parts.size() <= 2;
    if (read && !parts.empty()) {
        read = ParseRelPosString(false, parts[0], parsedOrigin.x, parsedPoint.x) &&
               ParseRelPosString(true, parts.size() > 1 ? parts[1] : parts[0], parsedOrigin.y, parsedPoint.y);
    }
    // "right 20,bottom 10" gives origin (Right, Bottom) and point (20, 10); a failed text gives
    // (Left, Top) and (0, 0).
    if (!read) {
        parsedOrigin = RelPosOrigin(e_RelPos::Left, e_RelPos::Top);
        parsedPoint = PointT<float>();
    }
    if (origin) {
        *origin = parsedOrigin;
    }
    if (point) {
        *point = parsedPoint;
    }
    return read;
}

bool CoordParser::ParseXYString(const std::string & text, RectPlacement & placement)
{
    RelPosOrigin origin;
    PointT<float> point;
    const bool read = ParseXYString(text, &origin, &point);
    // Both are written even when reading failed, and then hold the failure values.
    placement.SetPositionOrigin(origin);
    placement.SetPosition(point, e_ValueTerm::Term0);
    return read;
}

bool CoordParser::ParseCenterPosString(const std::string & text, float & value)
{
    e_RelPos origin = e_RelPos::Absolute;
    const bool read = ParseRelPosString(false, text, origin, value);
    // ParseRelPosString sets the origin even on failure, so the starting Absolute is always
    // overwritten: "right -0.25" gives 0.75, "center" gives 0.5 and "abs 2" gives 2.
    if (origin == e_RelPos::Right || origin == e_RelPos::Bottom) {
        value += 1.0f;
    } else if (origin == e_RelPos::CenterHorizontal || origin == e_RelPos::CenterVertical) {
        value += 0.5f;
    }
    return read;
}

bool CoordParser::ParseSTString(const std::string & text, PointT<float> & point)
{
    const std::vector<std::string> parts = Split(text, ',');
    // Cleared first so that each failure leaves (0, 0); "right,bottom" gives (1, 1).
    point = PointT<float>();
    if (parts.empty() || parts.size() > 2) {
        return false;
    }
    PointT<float> read;
    if (!ParseCenterPosString(parts[0], read.x)) {
        return false;
    }
    if (parts.size() == 1) {
        read.y = read.x;
    } else if (!ParseCenterPosString(parts[1], read.y)) {
        return false;
    }
    point = read;
    return true;
}

bool CoordParser::ParseScaleString(const std::string & text, float & scale)
{
    scale = 1.0f;
    return FromXml(text, scale);
}

bool CoordParser::ParseScaleString(const std::string & text, PointT<float> & scale)
{
    const std::vector<std::string> parts = Split(text, ',');
    scale = PointT<float>(1.0f, 1.0f);
    // No parts reads as (1, 1); "2" gives (2, 2) and "2,3" gives (2, 3), and the result changes
    // only when the whole text reads.
    if (parts.empty()) {
        return true;
    }
    PointT<float> read;
    const bool whole = parts.size() <= 2 && ParseScaleString(parts[0], read.x) &&
                       ParseScaleString(parts.size() > 1 ? parts[1] : parts[0], read.y);
    if (whole) {
        scale = read;
    }
    return whole;
}

bool CoordParser::ParseRange(const std::string & text, float defaultValue, float * minimum, float * maximum)
{
    const std::vector<std::string> parts = Split(text, '-');
    float low = defaultValue;
    float high = defaultValue;
    bool read = parts.size() <= 2;
    if (read && !parts.empty()) {
        // "2-4" gives 2 and 4, "3" gives 3 and 3, and a failed text gives the default for both.
        read = FromXml(parts[0], low) && (parts.size() == 1 || FromXml(parts[1], high));
        high = parts.size() > 1 ? high : low;
    }
    if (!read) {
        low = defaultValue;
        high = defaultValue;
    }
    if (minimum) {
        *minimum = low;
    }
    if (maximum) {
        *maximum = high;
    }
    return read;
}

float CoordParser::ParseRandomRange(const std::string & text, float defaultValue)
{
    float minimum = defaultValue;
    float maximum = defaultValue;
    ParseRange(text, defaultValue, &minimum, &maximum);
    // A failed range leaves both ends at the default, so the draw answers the default itself.
    return RandomInRange(minimum, maximum);
}

} // namespace impl
} // namespace zyn
