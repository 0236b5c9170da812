/*
 * Thin wrappers over GetChild, AddChild and SetString. The name is passed as a path, so lookups
 * get the platform wildcard and schema check.
 */
#include "engine/runtime/XmlNode.h"

namespace zyn {

RefCounterPtr<XmlNode> XmlNode::GetTiChildNode(const std::string & name) const
{
    RefCounterPtr<XmlNode> child;
    GetChild(name, child);
    return child;
}

RefCounterPtr<XmlNode> XmlNode::CreateTiChildNode(const std::string & name)
{
    RefCounterPtr<XmlNode> child;
    AddChild(name, child);
    return child;
}

void XmlNode::SetTiText(const std::string & text)
{
    SetString(text, false);
}

} // namespace zyn
