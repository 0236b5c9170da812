#pragma once

#include "engine/resources/TextResource.h"

#include <map>
#include <memory>
#include <string>

namespace zyn {

// The text resources of one language, loaded on first use and kept: the resource NAME is
// the document "xml/text_NAME.xml" of the game data, checked against the text documents'
// schema. A failed load caches nothing. Only the tables stay in memory, not the documents.
class TextResourceLoader {
public:
    explicit TextResourceLoader(const std::string & languageId);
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
    TextResource * m_pProject = nullptr;
    TextResource * m_pFramework = nullptr;
    std::map<std::string, std::unique_ptr<TextResource>> m_Resources;
};

// A text of the framework's text resource ("xml/text_framework.xml"), or of the named one,
// in the resource loader's language; a missing text gives "?" + key + "?".
std::string GetFrameworkText(const std::string & key, bool * found = nullptr);
std::string GetResourceText(const std::string & name, const std::string & key, bool * found = nullptr);

} // namespace zyn
