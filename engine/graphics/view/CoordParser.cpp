#include "engine/graphics/view/CoordParser.h"

#include "engine/graphics/view/RandomInRange.h"
#include "engine/runtime/StringUtils.h"

#include <sstream>
#include <vector>

namespace zyn {

float ParseFloat(const std::string & text, float defaultValue)
{
    std::istringstream stream(text);
    float value = 0.0f;
    if (!(stream >> value)) {
        return defaultValue;
    }
    return value;
}

namespace impl {
namespace {

std::vector<std::string> Split(const std::string & text, char separator)
{
    std::vector<std::string> parts;
    SplitString(text, parts, separator);
    return parts;
}

e_RelPos KeywordToRelPos(bool vertical, const std::string & keyword)
{
    if (keyword.empty()) {
        return vertical ? e_RelPos::Top : e_RelPos::Left;
    }
    if (keyword == "left") {
        return e_RelPos::Left;
    }
    if (keyword == "top") {
        return e_RelPos::Top;
    }
    if (keyword == "right") {
        return e_RelPos::Right;
    }
    if (keyword == "bottom") {
        return e_RelPos::Bottom;
    }
    if (keyword == "center") {
        return vertical ? e_RelPos::CenterVertical : e_RelPos::CenterHorizontal;
    }
    return e_RelPos::Absolute;
}

} // namespace

void CoordParser::ParseRelPosString(bool vertical, const std::string & text, e_RelPos & origin, float & value)
{
    value = 0.0f;
    std::size_t number = text.find_first_of("+-.0123456789");
    origin = KeywordToRelPos(vertical, TrimString(" \t", text.substr(0, number)));
    if (number == std::string::npos) {
        return;
    }
    float sign = 1.0f;
    if (text[number] == '-') {
        sign = -1.0f;
        ++number;
    }
    if (number < text.size() && text[number] == '+') {
        ++number;
    }
    value = ParseFloat(text.substr(number), 0.0f) * sign;
}

void CoordParser::ParseXYString(const std::string & text, RelPosOrigin * origin, PointT<float> * point)
{
    const std::vector<std::string> parts = Split(text, ',');
    RelPosOrigin parsedOrigin(e_RelPos::Left, e_RelPos::Top);
    PointT<float> parsedPoint;
    if (!parts.empty()) {
        ParseRelPosString(false, parts[0], parsedOrigin.x, parsedPoint.x);
        ParseRelPosString(true, parts.size() > 1 ? parts[1] : parts[0], parsedOrigin.y, parsedPoint.y);
    }
    if (origin) {
        *origin = parsedOrigin;
    }
    if (point) {
        *point = parsedPoint;
    }
}

void CoordParser::ParseXYString(const std::string & text, RectPlacement & placement)
{
    RelPosOrigin origin;
    PointT<float> point;
    ParseXYString(text, &origin, &point);
    placement.SetPositionOrigin(origin);
    placement.SetPosition(point, e_ValueTerm::Term0);
}

void CoordParser::ParseCenterPosString(const std::string & text, float & value)
{
    e_RelPos origin = e_RelPos::Absolute;
    ParseRelPosString(false, text, origin, value);
    if (origin == e_RelPos::Right || origin == e_RelPos::Bottom) {
        value += 1.0f;
    } else if (origin == e_RelPos::CenterHorizontal || origin == e_RelPos::CenterVertical) {
        value += 0.5f;
    }
}

bool CoordParser::ParseSTString(const std::string & text, PointT<float> & point)
{
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.empty()) {
        point = PointT<float>();
        return false;
    }
    ParseCenterPosString(parts[0], point.x);
    if (parts.size() > 1) {
        ParseCenterPosString(parts[1], point.y);
    } else {
        point.y = point.x;
    }
    return true;
}

void CoordParser::ParseScaleString(const std::string & text, float & scale)
{
    scale = ParseFloat(text, 1.0f);
}

void CoordParser::ParseScaleString(const std::string & text, PointT<float> & scale)
{
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.empty()) {
        scale = PointT<float>(1.0f, 1.0f);
        return;
    }
    ParseScaleString(parts[0], scale.x);
    if (parts.size() > 1) {
        ParseScaleString(parts[1], scale.y);
    } else {
        scale.y = scale.x;
    }
}

void CoordParser::ParseRange(const std::string & text, float defaultValue, float * minimum, float * maximum)
{
    const std::vector<std::string> parts = Split(text, '-');
    float low = defaultValue;
    float high = defaultValue;
    if (!parts.empty()) {
        low = ParseFloat(parts[0], defaultValue);
        high = parts.size() > 1 ? ParseFloat(parts[1], defaultValue) : low;
    }
    if (minimum) {
        *minimum = low;
    }
    if (maximum) {
        *maximum = high;
    }
}

float CoordParser::ParseRandomRange(const std::string & text, float defaultValue)
{
    float minimum = defaultValue;
    float maximum = defaultValue;
    ParseRange(text, defaultValue, &minimum, &maximum);
    return RandomInRange(minimum, maximum);
}

} // namespace impl
} // namespace zyn
