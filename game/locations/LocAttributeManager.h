#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "game/locations/LocAttribute.h"
#include "game/locations/LocAttributeFactory.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

// Reads and writes attribute lists through its factories, asked in order.
class LocAttributeManager : public zyn::FrameworkSingleton {
public:
    static LocAttributeManager & Instance();

    // Empties the list, then reads one attribute per child element of the node that a
    // factory knows, in document order; unknown elements are skipped. A null node leaves
    // the list empty.
    void ParseList(LocAttributeList & attributes, const zyn::XmlNode * node) const;
    // Each attribute writes into a child named after its kind, taken or created: the k-th
    // attribute of a kind into the node's k-th child of that name, so that the list reads back;
    // elements of attribute kinds beyond the list are removed.
    void WriteList(zyn::XmlNode & node, const LocAttributeList & attributes) const;

private:
    friend class zyn::FrameworkSingletonFactory;
    LocAttributeManager();

    std::unique_ptr<LocAttribute> Create(const std::string & name) const;
    // Removes the node's elements of attribute kinds beyond the count written of each name.
    void RemoveElementsBeyond(zyn::XmlNode & node, std::map<std::string, int> written) const;

    std::vector<std::unique_ptr<LocAttributeFactory>> m_Factories;
};

} // namespace TarnelCore
