#include "game/locations/LocAttributeManager.h"

#include "engine/runtime/XmlNode.h"

#include <map>

namespace TarnelCore {
namespace {

// The node's child element of the name that comes after skip others of that name; null when
// there are not that many.
zyn::RefCounterPtr<zyn::XmlNode> FindNamedChild(const zyn::XmlNode & node, const std::string & name, int skip)
{
    for (auto child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() == name && skip-- == 0) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

LocAttributeManager & LocAttributeManager::Instance()
{
    static zyn::FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<LocAttributeManager>();
}

LocAttributeManager::LocAttributeManager()
{
    m_Factories.push_back(std::make_unique<LocKnownAttributeFactory>());
}

std::unique_ptr<LocAttribute> LocAttributeManager::Create(const std::string & name) const
{
    for (const auto & factory : m_Factories) {
        if (std::unique_ptr<LocAttribute> attribute = factory->Create(name)) {
            return attribute;
        }
    }
    return nullptr;
}

void LocAttributeManager::ParseList(LocAttributeList & attributes, const zyn::XmlNode * node) const
{
    ClearLocAttributes(attributes);
    if (!node) {
        return;
    }
    for (auto child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
        std::unique_ptr<LocAttribute> attribute = Create(child->GetName());
        if (attribute) {
            attribute->Read(*child);
            attributes.push_back(std::move(attribute));
        }
    }
}

void LocAttributeManager::WriteList(zyn::XmlNode & node, const LocAttributeList & attributes) const
{
    // Reading makes one attribute per element, so every attribute needs an element of its
    // own: the k-th attribute of a kind writes into the k-th element of that name.
    std::map<std::string, int> written;
    for (const auto & attribute : attributes) {
        const std::string name = attribute->GetName();
        zyn::RefCounterPtr<zyn::XmlNode> child = FindNamedChild(node, name, written[name]++);
        if (!child) {
            child = node.CreateTiChildNode(name);
        }
        attribute->Write(*child);
    }
}

} // namespace TarnelCore
