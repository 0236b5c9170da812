#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"

#include <string>

namespace zyn::test {

// Loads the text as a document through a memory stream of that name.
RefCounterPtr<XmlNode> ParseXml(const std::string & text, const std::string & name = "test.xml");
// Saves a root node to a memory stream and returns what was written.
std::string SaveXml(const XmlNode & root);
// The document of the text as SaveXml writes it: what a saved node is compared with.
std::string ExpectedXml(const std::string & text);
// A new document with an empty root element of the name.
RefCounterPtr<XmlNode> NewXmlRoot(const std::string & name);

} // namespace zyn::test
