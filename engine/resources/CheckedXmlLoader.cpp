#include "engine/resources/CheckedXmlLoader.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

#include <mutex>
#include <set>

namespace zyn {

namespace {

std::mutex & ReportedMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

// The mistakes told of since the data was last read anew. Each names its document and line,
// so that one document that several readers load (each with a document of its own) is told
// of once.
std::set<std::string> & Reported()
{
    static std::set<std::string> s_Reported;
    return s_Reported;
}

bool IsFirstReport(const std::string & mistake)
{
    const std::lock_guard<std::mutex> lock(ReportedMutex());
    return Reported().insert(mistake).second;
}

void Warn(const std::vector<std::string> & mistakes)
{
    for (const std::string & mistake : mistakes) {
        if (IsFirstReport(mistake)) {
            WriteFrameworkRecord(e_LogRecord::Warning, mistake);
        }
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
    const std::lock_guard<std::mutex> lock(ReportedMutex());
    Reported().clear();
}

std::string CheckedXmlLoader::DocumentName(const ResourceLocator & locator)
{
    const std::string & text = locator.GetLocatorString();
    const std::size_t slash = text.rfind('/');
    const bool hasExtension = text.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
    return hasExtension ? text : text + ".xml";
}

} // namespace zyn
