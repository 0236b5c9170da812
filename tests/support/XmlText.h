#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"

#include <string>

namespace zyn::test {

// Loads the text as a document through a memory stream of that name.
RefCounterPtr<XmlNode> ParseXml(const std::string & text, const std::string & name = "test.xml");
// Saves a root node to a memory stream and returns what was written.
std::string SaveXml(const XmlNode & root);

} // namespace zyn::test
