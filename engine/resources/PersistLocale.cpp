/*
 * Supplies one fixed language as both the offered list and the standard, with selection off, no
 * stored choice and default settings. LoadLocale appends to the list.
 */
#include "engine/resources/PersistLocale.h"

namespace zyn::impl {

void PersistLocaleSingleLanguageImpl::LoadLocale(std::vector<std::string> & languages, std::string & standard,
    bool & active) const
{
    languages.push_back(m_Id);
    standard = m_Id;
    active = false;
}

bool PersistLocaleSingleLanguageImpl::GetSelectedLanguage(std::string &) const
{
    return false;
}

void PersistLocaleSingleLanguageImpl::GetLanguageSettings(const std::string &, LanguageSettings & settings) const
{
    settings = LanguageSettings();
}

} // namespace zyn::impl
