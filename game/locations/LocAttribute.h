#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

// A typed extra that the designers attach to an object, or to one position of a
// multi-position object, in its settings. Kept in the element named after its kind.
class LocAttribute {
public:
    virtual ~LocAttribute() = default;

    // The kind name, which is also the element name.
    virtual std::string GetName() const = 0;
    virtual std::unique_ptr<LocAttribute> Clone() const = 0;
    virtual void Write(zyn::XmlNode & node) const = 0;
    virtual void Read(const zyn::XmlNode & node) = 0;
};

using LocAttributeList = std::vector<std::unique_ptr<LocAttribute>>;

// The index of the first attribute of the kind (exact name), -1 when there is none.
int FindLocAttribute(const std::string & name, const LocAttributeList & attributes);
void ClearLocAttributes(LocAttributeList & attributes);

} // namespace TarnelCore
