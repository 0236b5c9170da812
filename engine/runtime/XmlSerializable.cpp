/*
 * Lets one object save and load another as a child element at a path, the save always going into a
 * newly added element.
 */
#include "engine/runtime/XmlSerializable.h"

#include "engine/runtime/XmlNode.h"

namespace zyn {

void XmlSerializable::SaveChild(XmlNode & node, const XmlPath & path, const XmlSerializable & object)
{
    node.RemoveChild(path);
    RefCounterPtr<XmlNode> child;
    node.AddChild(path, child);
    object.Save(*child);
}

void XmlSerializable::LoadChild(const XmlNode & node, const XmlPath & path, XmlSerializable & object)
{
    RefCounterPtr<XmlNode> child;
    node.GetExistingChild(path, child);
    object.Load(*child);
}

} // namespace zyn
