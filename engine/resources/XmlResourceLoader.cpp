/*
 * Loads XML documents through the data loader's streams and can keep each parsed tree by locator,
 * so later loads return the same tree without reopening the stream. The throwing variants wrap the
 * Ex variants. GetXmlNode and GetXmlNodeEx always cache the document before resolving a path
 * inside it.
 */
#include "engine/resources/XmlResourceLoader.h"

#include "engine/resources/DataResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/XmlFactory.h"

namespace zyn {

XmlResourceLoader::XmlResourceLoader(DataResourceLoader & data) : m_Data(data)
{
}

bool XmlResourceLoader::LoadXmlFileEx(const ResourceLocator & locator, RefCounterPtr<XmlNode> & out, bool cache)
{
    // A cached tree is returned even when the caller passes cache false. The flag only decides
    // whether a freshly parsed tree is stored.
    const auto cached = m_Cache.find(locator);
    if (cached != m_Cache.end()) {
        out = cached->second;
        return true;
    }
    RefCounterPtr<InputStream> stream;
    // A missing resource returns false before out is touched.
    if (!m_Data.OpenDataStream(locator, stream)) {
        return false;
    }
    RefCounterPtr<XmlNode> root;
    XmlFactory::LoadFromStream(*stream, root);
    if (cache) {
        m_Cache[locator] = root;
    }
    out = root;
    return true;
}

void XmlResourceLoader::LoadXmlFile(const ResourceLocator & locator, RefCounterPtr<XmlNode> & out, bool cache)
{
    if (!LoadXmlFileEx(locator, out, cache)) {
        Exception::ThrowResourceNotFoundException(locator.GetLocatorString());
    }
}

void XmlResourceLoader::GetXmlNode(const ResourceLocator & locator, const XmlPath & path, RefCounterPtr<XmlNode> & out)
{
    RefCounterPtr<XmlNode> root;
    LoadXmlFile(locator, root, true);
    if (!FindNode(*root, path, out)) {
        ExceptionStream() << "Cannot find XML node \"" << path.String() << "\" in XML resource \""
                          << locator.GetLocatorString() << "\"." << ExceptionStreamEnd;
    }
}

bool XmlResourceLoader::GetXmlNodeEx(const ResourceLocator & locator, const XmlPath & path, RefCounterPtr<XmlNode> & out)
{
    RefCounterPtr<XmlNode> root;
    return LoadXmlFileEx(locator, root, true) && FindNode(*root, path, out);
}

bool XmlResourceLoader::FindNode(const XmlNode & root, const XmlPath & path, RefCounterPtr<XmlNode> & out)
{
    const std::string first = path.RootElement();
    if (first.empty()) {
        out = root.GetRoot();
        return true;
    }
    // For a path whose first element is "Root", on a document rooted at Root, the rest of the path
    // after that element is looked up below the root. A first element that differs from the root's
    // name gives false.
    return first == root.GetName() && root.GetChild(path.SubPath(1), out);
}

} // namespace zyn
