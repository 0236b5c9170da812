#pragma once

#include "engine/runtime/RefCounter.h"

#include <map>
#include <string>

namespace TarnelCore {

class LocObject;

// The display names of the search objects in every language, from "xml/text_objects":
// under its root one element per text id, in it one element per language code holding the
// name. Read once and shared by all locations.
class LocVocabulary : public zyn::RefCounter {
public:
    LocVocabulary();

    // Reads the document again; a missing document leaves the vocabulary empty.
    void Load();
    // "" when the id or the language is missing.
    std::string GetText(const std::string & textId, const std::string & language) const;
    // The largest number that follows "ID" at the start of a text id; 0 when none.
    int GetHighestIdNumber() const { return m_HighestIdNumber; }

private:
    using Translations = std::map<std::string, std::string>;

    std::map<std::string, Translations> m_Texts;
    std::string m_DocumentName;
    int m_HighestIdNumber = 0;
};

// The object's name in the locale's current language; "" when it has no text id or the
// vocabulary has no name for it.
std::string GetSearchObjectText(const LocObject & object, const LocVocabulary & vocabulary);

} // namespace TarnelCore
