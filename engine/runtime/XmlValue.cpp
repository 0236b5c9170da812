#include "engine/runtime/XmlValue.h"

#include "engine/runtime/GuidFactory.h"
#include "engine/runtime/StringUtils.h"

#include <charconv>
#include <cstdint>
#include <iomanip>
#include <locale>
#include <sstream>
#include <vector>

namespace zyn {
namespace {

template <class T>
std::string WriteNumber(T value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

template <class T>
bool ReadNumber(const std::string & text, T & value)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T read{};
    stream >> read;
    if (stream.fail() || stream.bad()) {
        return false;
    }
    value = read;
    return true;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

std::string ToXml(const std::string & value)
{
    return value;
}

std::string ToXml(const char * value)
{
    return value ? std::string(value) : std::string();
}

std::string ToXml(int value)
{
    return WriteNumber(value);
}

std::string ToXml(long long value)
{
    return WriteNumber(value);
}

std::string ToXml(float value)
{
    return WriteNumber(value);
}

std::string ToXml(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string ToXml(bool value)
{
    return value ? "true" : "false";
}

std::string ToXml(const Color & value)
{
    const std::uint32_t packed = static_cast<std::uint32_t>(value.r) << 24 | static_cast<std::uint32_t>(value.g) << 16 |
                                 static_cast<std::uint32_t>(value.b) << 8 | value.a;
    std::ostringstream stream;
    stream << std::hex << std::setw(8) << std::setfill('0') << packed;
    return stream.str();
}

std::string ToXml(const Guid & value)
{
    return GuidFactory::Instance().GuidToString(value);
}

std::string ToXml(const PointT<float> & value)
{
    return ToXml(value.x) + ", " + ToXml(value.y);
}

bool FromXml(const std::string & text, std::string & value)
{
    value = text;
    return true;
}

bool FromXml(const std::string & text, int & value)
{
    return ReadNumber(text, value);
}

bool FromXml(const std::string & text, long long & value)
{
    return ReadNumber(text, value);
}

bool FromXml(const std::string & text, float & value)
{
    return ReadNumber(text, value);
}

bool FromXml(const std::string & text, double & value)
{
    return ReadNumber(text, value);
}

bool FromXml(const std::string & text, bool & value)
{
    value = text == "true" || text == "True" || text == "1";
    return true;
}

bool FromXml(const std::string & text, Color & value)
{
    if (text.size() != 6 && text.size() != 8) {
        return false;
    }
    for (char c : text) {
        if (!IsHexDigit(c)) {
            return false;
        }
    }
    std::uint32_t packed = 0;
    std::from_chars(text.data(), text.data() + text.size(), packed, 16);
    if (text.size() == 6) {
        value = Color(packed >> 16 & 0xFF, packed >> 8 & 0xFF, packed & 0xFF, 255);
    } else {
        value = Color(packed >> 24 & 0xFF, packed >> 16 & 0xFF, packed >> 8 & 0xFF, packed & 0xFF);
    }
    return true;
}

bool FromXml(const std::string & text, Guid & value)
{
    return GuidFactory::Instance().StringToGuid(text, value);
}

bool FromXml(const std::string & text, PointT<float> & value)
{
    std::vector<std::string> pieces;
    SplitString(text, pieces, ',');
    if (pieces.size() != 2 || !FromXml(pieces[0], value.x)) {
        return false;
    }
    return FromXml(pieces[1], value.y);
}

} // namespace zyn
