/*
 * Wraps the resource loader's XML loading with schema checking. Every load, whether cached or not,
 * runs the schema over the document, and every mistake found is passed on to DataMistakes.
 * DocumentName gives the name those reports use.
 */
#include "engine/resources/CheckedXmlLoader.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

namespace zyn {

namespace {

// Hands each mistake to DataMistakes::Report in the order the check returned them.
void Warn(const std::vector<std::string> & mistakes)
{
    for (const std::string & mistake : mistakes) {
        DataMistakes::Report(mistake);
    }
}

} // namespace

bool CheckedXmlLoader::LoadEx(const ResourceLocator & locator, RefCounterPtr<XmlNode> & out, bool cache,
                              const XmlSchema & schema, const XmlSchemaNames & given)
{
    RefCounterPtr<XmlNode> root;
    if (!ResourceLoader::Instance().Xml().LoadXmlFileEx(locator, root, cache)) {
        return false;
    }
    // A cached document that another reader loaded without the schema gets it now.
    Warn(XmlFactory::ApplySchema(*root, schema, DocumentName(locator), given));
    // out is assigned only after the schema has run, so for a missing resource it keeps its
    // previous value.
    out = root;
    return true;
}

void CheckedXmlLoader::Load(const ResourceLocator & locator, RefCounterPtr<XmlNode> & out, bool cache,
                            const XmlSchema & schema, const XmlSchemaNames & given)
{
    if (!LoadEx(locator, out, cache, schema, given)) {
        Exception::ThrowResourceNotFoundException(locator.GetLocatorString());
    }
}

void CheckedXmlLoader::CheckPart(const XmlNode & node, const XmlSchema & schema, const std::string & document,
                                 const XmlSchemaNames & given)
{
    Warn(XmlFactory::CheckPart(node, schema, document, given));
}

void CheckedXmlLoader::ForgetReported()
{
    DataMistakes::Forget();
}

std::string CheckedXmlLoader::DocumentName(const ResourceLocator & locator)
{
    // Only a dot after the last slash counts as an extension. Example: "my.dir/units" becomes
    // "my.dir/units.xml", while "units.xml" stays as it is.
    const std::string & text = locator.GetLocatorString();
    const std::size_t slash = text.rfind('/');
    const bool hasExtension = text.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
    return hasExtension ? text : text + ".xml";
}

} // namespace zyn
