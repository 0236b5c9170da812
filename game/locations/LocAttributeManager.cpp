#include "game/locations/LocAttributeManager.h"

#include "engine/runtime/XmlNode.h"

#include <map>
#include <vector>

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
    RemoveElementsBeyond(node, written);
}

// Elements of an attribute kind beyond those just written belong to a longer list written
// before; left in place they would read back as attributes the list no longer has. Elements
// that no factory knows are not attributes and stay.
void LocAttributeManager::RemoveElementsBeyond(zyn::XmlNode & node, std::map<std::string, int> written) const
{
    std::vector<zyn::RefCounterPtr<zyn::XmlNode>> stale;
    for (auto child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::string name = child->GetName();
        if (written[name]-- <= 0 && Create(name)) {
            stale.push_back(child);
        }
    }
    for (const auto & child : stale) {
        node.RemoveChild(*child);
    }
}

} // namespace TarnelCore
