/*
 * Loads text documents for one language on first request and caches each parsed TextResource under
 * a lowercase name. Resource is the only loader: it checks that a language is selected, reads
 * "xml/text_NAME.xml" against the text schema, and throws if the document cannot be found. Project
 * and Framework keep pointers into that cache. GetFrameworkText and GetResourceText reach the
 * loader of the shared ResourceLoader instance.
 */
#include "engine/resources/TextResourceLoader.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/XmlNode.h"

#include <utility>

namespace zyn {

TextResourceLoader::TextResourceLoader(const std::string & languageId) : m_LanguageId(languageId)
{
}

TextResource & TextResourceLoader::Resource(const std::string & name)
{
    // The cache key is lowercase, but the file name below uses the name as given.
    const std::string key = CharConv::ToLower(name);
    auto cached = m_Resources.find(key);
    if (cached != m_Resources.end()) {
        return *cached->second;
    }
    if (m_LanguageId.empty()) {
        // The language check runs only on a cache miss, so resources that are already loaded are
        // still returned.
        ExceptionStream() << "Text resource language is not selected." << ExceptionStreamEnd;
    }
    const ResourceLocator locator("xml/text_" + name + ".xml");
    RefCounterPtr<XmlNode> root;
    if (!CheckedXmlLoader::LoadEx(locator, root, false, EngineDataSchemas::Texts(), EngineDataSchemas::TextNames())) {
        // Nothing is cached on this path, so a later call tries the load again.
        Exception::ThrowResourceNotFoundException(locator.GetLocatorString());
    }
    std::unique_ptr<TextResource> resource(new TextResource(m_LanguageId, *root));
    // Each TextResource is held on the heap by a unique_ptr, and this class only adds map entries,
    // so the references returned stay valid while the loader lives.
    return *m_Resources.emplace(key, std::move(resource)).first->second;
}

TextResource & TextResourceLoader::Project()
{
    if (!m_pProject) {
        // The pointer is cached after the first call; later calls skip the name lookup.
        m_pProject = &Resource("project");
    }
    return *m_pProject;
}

TextResource & TextResourceLoader::Framework()
{
    if (!m_pFramework) {
        m_pFramework = &Resource("framework");
    }
    return *m_pFramework;
}

std::string GetFrameworkText(const std::string & key, bool * found)
{
    return ResourceLoader::Instance().Text().Framework().GetText(key, found);
}

std::string GetResourceText(const std::string & name, const std::string & key, bool * found)
{
    return ResourceLoader::Instance().Text().Resource(name).GetText(key, found);
}

} // namespace zyn
