/*
 * Gives writers one child element per name, making it on first use.
 */
#include "game/locations/LocXml.h"

namespace TarnelCore {

zyn::RefCounterPtr<zyn::XmlNode> TakeOrCreateChild(zyn::XmlNode & node, const char * name)
{
    zyn::RefCounterPtr<zyn::XmlNode> child = node.GetTiChildNode(name);
    // An existing child is reused, so repeated writes under the same name go into the same
    // element.
    return child ? child : node.CreateTiChildNode(name);
}

} // namespace TarnelCore
