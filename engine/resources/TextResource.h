#pragma once

#include <map>
#include <string>

namespace zyn {

class TextResourceLoader;
class XmlNode;

// The texts of one text document in one language, by key. A key is the path of element
// names below the root ("Errors/GameDataCorrupted"); its text is the child element named
// like the language, else the child "ALL". A key may also exist with the platform's
// suffix ("Title_PC"), which is preferred.
class TextResource {
public:
    // The text of the key, or "?" + key + "?" when there is none; found (when not null)
    // receives whether there was one.
    std::string GetText(const std::string & key, bool * found = nullptr) const;

private:
    friend class TextResourceLoader;
    // Throws for a document nested deeper than the XML layer accepts.
    TextResource(const std::string & languageId, const XmlNode & root);

    void EnumerateChildNodes(const std::string & languageId, const std::string & prefix, const XmlNode & node,
        unsigned depth);

    std::map<std::string, std::string> m_Texts;
};

} // namespace zyn
