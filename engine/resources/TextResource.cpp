#include "engine/resources/TextResource.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

namespace zyn {

TextResource::TextResource(const std::string & languageId, const XmlNode & root)
{
    EnumerateChildNodes(languageId, std::string(), root, 0);
}

void TextResource::EnumerateChildNodes(const std::string & languageId, const std::string & prefix,
    const XmlNode & node, unsigned depth)
{
    // Parsed documents never come this deep; a tree built in memory might.
    if (depth > XmlFactory::c_MaxDepth) {
        ExceptionStream() << "Text resource nested too deeply at \"" << prefix << "\"." << ExceptionStreamEnd;
    }
    // Children are read in turn, so a key or a group given twice adds its texts and replaces
    // those given already; the document's schema names the repeat to its maker. The language's
    // own text ends the reading of its key: an "ALL" or a second text of the language after it
    // is not read.
    for (RefCounterPtr<XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::string name = child->GetName();
        if (name == languageId) {
            m_Texts[prefix] = child->GetString();
            return;
        }
        if (name == "ALL") {
            m_Texts[prefix] = child->GetString();
            continue;
        }
        EnumerateChildNodes(languageId, prefix.empty() ? name : prefix + "/" + name, *child, depth + 1);
    }
}

std::string TextResource::GetText(const std::string & key, bool * found) const
{
    auto text = m_Texts.find(key + "_" + PlatformIdString(PlatformId(true)));
    if (text == m_Texts.end()) {
        text = m_Texts.find(key);
    }
    const bool present = text != m_Texts.end();
    if (found) {
        *found = present;
    }
    return present ? text->second : "?" + key + "?";
}

} // namespace zyn
