#pragma once

#include "engine/runtime/Color.h"
#include "engine/runtime/Guid.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/XmlNode.h"

#include <string>

namespace zyn {

// The text forms of the values kept in XML. Numbers are written and read in the classic
// "C" locale whatever the process locale is. FromXml returns false when the text holds no
// value of the type, leaving the value as it was.

std::string ToXml(const std::string & value);
// Keeps literals from converting to bool.
std::string ToXml(const char * value);
std::string ToXml(int value);
std::string ToXml(long long value);
// Six significant digits, as %g writes them.
std::string ToXml(float value);
// The shortest text that reads back as the same value.
std::string ToXml(double value);
std::string ToXml(bool value);
// Eight lower-case hexadecimal digits RRGGBBAA.
std::string ToXml(const Color & value);
// The identifier's text form of the GUID factory.
std::string ToXml(const Guid & value);
// "x, y", each as ToXml(float) writes it; FromXml reads it back.
std::string ToXml(const PointT<float> & value);

bool FromXml(const std::string & text, std::string & value);
// Numbers are read as a stream reads them: leading blanks skipped, reading stops at the
// first character that cannot continue the number.
bool FromXml(const std::string & text, int & value);
bool FromXml(const std::string & text, long long & value);
bool FromXml(const std::string & text, float & value);
bool FromXml(const std::string & text, double & value);
// "true", "True" and "1" are true, every other text false; never fails.
bool FromXml(const std::string & text, bool & value);
// Exactly six (RRGGBB, opaque) or eight (RRGGBBAA) hexadecimal digits.
bool FromXml(const std::string & text, Color & value);
// What the GUID factory reads as an identifier.
bool FromXml(const std::string & text, Guid & value);
// "x, y"; x is already stored when only y cannot be read.
bool FromXml(const std::string & text, PointT<float> & value);

template <class T>
T XmlNode::GetValue(const XmlPath & path, const T & defaultValue) const
{
    bool missing = false;
    const std::string text = GetString(path, std::string(), &missing);
    T value = defaultValue;
    if (missing || !FromXml(text, value)) {
        return defaultValue;
    }
    return value;
}

template <class T>
T XmlNode::GetExistingValue(const XmlPath & path) const
{
    bool missing = false;
    const std::string text = GetString(path, std::string(), &missing);
    T value{};
    if (missing || !FromXml(text, value)) {
        ThrowInvalidChildException(path);
    }
    return value;
}

template <class T>
void XmlNode::SetValue(const XmlPath & path, const T & value)
{
    SetString(path, ToXml(value), false);
}

} // namespace zyn
