#include "game/locations/LocVocabulary.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/resources/Locale.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocObject.h"

#include <algorithm>

namespace TarnelCore {
namespace {

// The number after "ID" at the start of a text id; 0 when there is none or it does not fit.
int IdNumber(const std::string & textId)
{
    int number = 0;
    if (textId.compare(0, 2, "ID") == 0) {
        zyn::FromXml(textId.substr(2), number);
    }
    return number;
}

} // namespace

LocVocabulary::LocVocabulary() : m_DocumentName("text_objects")
{
    Load();
}

void LocVocabulary::Load()
{
    m_Texts.clear();
    m_HighestIdNumber = 0;
    zyn::RefCounterPtr<zyn::XmlNode> root;
    if (!zyn::CheckedXmlLoader::LoadEx("xml/" + m_DocumentName, root, false, zyn::EngineDataSchemas::Vocabulary(),
                                       zyn::EngineDataSchemas::TextNames())) {
        return;
    }
    for (auto entry = root->GetFirstChild(); entry; entry = entry->GetNextSibling()) {
        Translations translations;
        // A text id or a language given twice keeps its last text, as the document's schema
        // tells its maker.
        for (auto text = entry->GetFirstChild(); text; text = text->GetNextSibling()) {
            translations[text->GetName()] = text->GetString();
        }
        const std::string textId = entry->GetName();
        m_Texts[textId] = std::move(translations);
        m_HighestIdNumber = std::max(m_HighestIdNumber, IdNumber(textId));
    }
}

std::string LocVocabulary::GetText(const std::string & textId, const std::string & language) const
{
    const auto entry = m_Texts.find(textId);
    if (entry == m_Texts.end()) {
        return std::string();
    }
    const auto text = entry->second.find(language);
    return text == entry->second.end() ? std::string() : text->second;
}

std::string GetSearchObjectText(const LocObject & object, const LocVocabulary & vocabulary)
{
    const std::string * textId = object.GetTextId();
    if (!textId) {
        return std::string();
    }
    return vocabulary.GetText(*textId, zyn::Locale::Instance().GetLanguageId());
}

} // namespace TarnelCore
