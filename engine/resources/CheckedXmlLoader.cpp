#include "engine/resources/CheckedXmlLoader.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

namespace zyn {

bool CheckedXmlLoader::LoadEx(const ResourceLocator & locator, RefCounterPtr<XmlNode> & out, bool cache,
                              const XmlSchema & schema)
{
    RefCounterPtr<XmlNode> root;
    if (!ResourceLoader::Instance().Xml().LoadXmlFileEx(locator, root, cache)) {
        return false;
    }
    // A cached document that another reader loaded without the schema gets it now.
    for (const std::string & mistake : XmlFactory::ApplySchema(*root, schema, DocumentName(locator))) {
        WriteFrameworkRecord(e_LogRecord::Warning, mistake);
    }
    out = root;
    return true;
}

void CheckedXmlLoader::Load(const ResourceLocator & locator, RefCounterPtr<XmlNode> & out, bool cache,
                            const XmlSchema & schema)
{
    if (!LoadEx(locator, out, cache, schema)) {
        Exception::ThrowResourceNotFoundException(locator.GetLocatorString());
    }
}

std::string CheckedXmlLoader::DocumentName(const ResourceLocator & locator)
{
    const std::string & text = locator.GetLocatorString();
    const std::size_t slash = text.rfind('/');
    const bool hasExtension = text.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
    return hasExtension ? text : text + ".xml";
}

} // namespace zyn
