#pragma once

#include "engine/runtime/XmlPath.h"

namespace zyn {

class XmlNode;

// An object that stores itself in an XML element.
class XmlSerializable {
public:
    virtual void Save(XmlNode & node) const = 0;
    virtual void Load(const XmlNode & node) = 0;

protected:
    XmlSerializable() = default;
    XmlSerializable(const XmlSerializable &) = default;
    XmlSerializable & operator=(const XmlSerializable &) = default;
    // Objects are never deleted through this interface.
    ~XmlSerializable() = default;

    // Replaces the element at the path (the first one a plain look-up finds) by a new one
    // that the object saves itself into.
    static void SaveChild(XmlNode & node, const XmlPath & path, const XmlSerializable & object);
    // Loads the object from the element at the path ("{os}" handled); a missing element
    // throws the node's invalid-child error.
    static void LoadChild(const XmlNode & node, const XmlPath & path, XmlSerializable & object);
};

} // namespace zyn
