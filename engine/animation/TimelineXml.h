#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/XmlValue.h"

#include <string>

namespace zyn::impl {

// The value of a required child; a missing child or a text that does not read as the type
// throws the node's missing-or-invalid-child exception.
template <class T>
T ReadRequiredChild(const XmlNode & node, const std::string & name)
{
    bool missing = false;
    const std::string text = node.GetString(name, std::string(), &missing);
    T value {};
    if (missing || !FromXml(text, value)) {
        node.ThrowInvalidChildException(name);
    }
    return value;
}

// The text of a key-frame value: a number, or "x, y" for a point.
std::string ValueText(float value);
std::string ValueText(int value);
std::string ValueText(const PointT<float> & value);

} // namespace zyn::impl
