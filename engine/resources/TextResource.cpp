#include "engine/resources/TextResource.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

#include <set>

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
    // A key given twice keeps its first text, as the document's schema tells its maker.
    std::set<std::string> read;
    for (RefCounterPtr<XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::string name = child->GetName();
        if (!read.insert(name).second) {
            continue;
        }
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
