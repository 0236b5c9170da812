#pragma once

#include "engine/runtime/XmlNode.h"

namespace TarnelCore {

// The child element of node with the name, made when there is none: where the objects'
// settings and states write their nested parts.
zyn::RefCounterPtr<zyn::XmlNode> TakeOrCreateChild(zyn::XmlNode & node, const char * name);

} // namespace TarnelCore
