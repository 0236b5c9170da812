/*
 * Reads the offered languages and the per-language settings from the settings node at m_Path. A
 * player's chosen language is kept under the Language key of that player's 'framework' document,
 * the one the PlayerSettings schema describes.
 */
#include "engine/resources/PersistLocaleImpl.h"

#include "engine/resources/Locale.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/players/PlayerDataReader.h"
#include "engine/resources/players/PlayerDataWriter.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/StringUtils.h"

namespace zyn {
namespace {

const char * const c_DocumentName = "framework";
const char * const c_LanguageKey = "Language";

} // namespace

void PersistLocaleImpl::LoadLocale(std::vector<std::string> & languages, std::string & standard, bool & active) const
{
    // On any Exception only the standard is reset to EN. Whatever was filled before the failure
    // stays, and outputs not yet reached keep the caller's values.
    try {
        RefCounterPtr<SettingsNode> node;
        ResourceLoader::Instance().Settings().GetSettingsNode(m_Path, node);
        active = node->GetValue("Active{os}", true);
        standard = node->GetString("StandardLanguage", "EN");
        languages.clear();
        // A comma-separated list such as 'EN,DE', given in the order the languages are offered.
        SplitString(node->GetString("Languages", std::string()), languages, ',');
    } catch (const Exception &) {
        standard = "EN";
    }
}

bool PersistLocaleImpl::GetSelectedLanguage(std::string & id) const
{
    return ReadPlayerLanguage(PlayerManager::Instance().GetActivePlayer(), id);
}

void PersistLocaleImpl::GetLanguageSettings(const std::string & id, LanguageSettings & settings) const
{
    settings = LanguageSettings();
    RefCounterPtr<SettingsNode> language;
    // When there is no node for the id, the defaults set above stay.
    if (EasySettings(m_Path)->GetChild(XmlPath("Settings/" + id), false, language)) {
        settings.OnlyCapitals = language->GetValue("OnlyCapitals", false);
        settings.LeftToRight = language->GetValue("LeftToRight", true);
    }
}

bool PersistLocaleImpl::ReadPlayerLanguage(const Player & player, std::string & id)
{
    try {
        PlayerDataReader reader(player.DataStorage(), c_DocumentName);
        const std::string stored = reader.Xml().GetString(c_LanguageKey, std::string());
        // An empty stored value and a failed read both count as no choice.
        if (stored.empty()) {
            return false;
        }
        id = stored;
        return true;
    } catch (const Exception &) {
        return false;
    }
}

void PersistLocaleImpl::WritePlayerLanguage(Player & player, const std::string & id)
{
    try {
        PlayerDataWriter writer(player.DataStorage(), c_DocumentName);
        writer.Xml().SetString(c_LanguageKey, id);
        writer.Save();
    } catch (const Exception &) {
        // The player keeps the language stored before.
    }
}

} // namespace zyn
