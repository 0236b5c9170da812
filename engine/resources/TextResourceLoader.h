#pragma once

#include "engine/resources/TextResource.h"
#include "engine/runtime/RefCounter.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zyn {

class ResourceLocator;
class XmlNode;

// The text resources of one language, loaded on first use and kept: the resource NAME is
// the document "xml/text_NAME.xml" of the game data. A failed load caches nothing.
class TextResourceLoader {
public:
    // Loads the document of a locator into out and answers true, or answers false when
    // there is none; parse errors are thrown.
    using DocumentSource = std::function<bool(const ResourceLocator &, RefCounterPtr<XmlNode> &)>;

    TextResourceLoader(const std::string & languageId, DocumentSource source);
    TextResourceLoader(const TextResourceLoader &) = delete;
    TextResourceLoader & operator=(const TextResourceLoader &) = delete;

    const std::string & GetLanguageId() const { return m_LanguageId; }

    // Names compare without regard to letter case; the first call decides the file name.
    // Throws when no language is selected or the document cannot be found or parsed.
    TextResource & Resource(const std::string & name);
    TextResource & Project();
    TextResource & Framework();

private:
    std::string m_LanguageId;
    DocumentSource m_Source;
    TextResource * m_pProject = nullptr;
    TextResource * m_pFramework = nullptr;
    std::map<std::string, std::unique_ptr<TextResource>> m_Resources;
};

} // namespace zyn
