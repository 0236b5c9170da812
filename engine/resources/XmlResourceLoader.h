#pragma once

#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlPath.h"

#include <map>

namespace zyn {

class DataResourceLoader;

// Loads XML documents of the game data by locator and keeps them, so that every reader of
// a document shares one tree.
class XmlResourceLoader {
public:
    explicit XmlResourceLoader(DataResourceLoader & data);

    // False, with out unchanged, when the resource does not exist; parse errors throw.
    bool LoadXmlFileEx(const ResourceLocator & locator, RefCounterPtr<XmlNode> & out, bool cache);
    // The same, throwing "Resource is not found or invalid" for a missing resource.
    void LoadXmlFile(const ResourceLocator & locator, RefCounterPtr<XmlNode> & out, bool cache);

    // The node at the path, whose first element names the document's root element (an empty
    // path names the root). Throws for a missing document or node.
    void GetXmlNode(const ResourceLocator & locator, const XmlPath & path, RefCounterPtr<XmlNode> & out);
    bool GetXmlNodeEx(const ResourceLocator & locator, const XmlPath & path, RefCounterPtr<XmlNode> & out);

private:
    // False when the document exists but has no node at the path.
    static bool FindNode(const XmlNode & root, const XmlPath & path, RefCounterPtr<XmlNode> & out);

    DataResourceLoader & m_Data;
    std::map<ResourceLocator, RefCounterPtr<XmlNode>> m_Cache;
};

} // namespace zyn
