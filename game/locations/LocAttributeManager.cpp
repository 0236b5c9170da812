#include "game/locations/LocAttributeManager.h"

#include "engine/runtime/XmlNode.h"

namespace TarnelCore {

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
    for (const auto & attribute : attributes) {
        zyn::RefCounterPtr<zyn::XmlNode> child = node.GetTiChildNode(attribute->GetName());
        if (!child) {
            child = node.CreateTiChildNode(attribute->GetName());
        }
        attribute->Write(*child);
    }
}

} // namespace TarnelCore
