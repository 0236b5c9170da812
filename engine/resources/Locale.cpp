/*
 * Holds the offered languages and the committed id, and pushes the id in use to the resource
 * loader. LoadLocale must run first, because it fills the list, the settings and the committed id.
 * A temporary change only sets the loader's id. ApplyTemporaryLanguage later either commits the
 * loader's id or restores the committed one.
 */
#include "engine/resources/Locale.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/SystemInfo.h"

#include <algorithm>

namespace zyn {
namespace {

struct SystemLanguageName {
    const char * id;
    const char * name;
};

// Pairs a language id with the system's name where the two differ. Ids map to names by equality
// and names map to ids by prefix, so a name starting with 'SV' gives 'SE'.
const SystemLanguageName c_SystemLanguageNames[] = {{"BR", "PTB"}, {"JP", "JP"}, {"SE", "SV"}};

} // namespace

Locale & Locale::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<Locale>();
}

void Locale::LoadLocale(PersistLocale & persist)
{
    m_Languages.clear();
    persist.LoadLocale(m_Languages, m_StandardLanguage, m_SelectionActive);
    LoadLanguageSettings(persist);
    std::string id;
    // A stored choice counts only when the player may choose.
    m_LanguageSelected = m_SelectionActive && persist.GetSelectedLanguage(id);
    if (!m_LanguageSelected) {
        id = SystemLanguageNameToLanguageId(SystemInfo::Instance().GetUserLanguage());
        // The fallback to the standard language does not count as selected.
        m_LanguageSelected = !id.empty();
        if (id.empty()) {
            id = m_StandardLanguage;
        }
    }
    // An id that is not offered falls back to the standard language if that is offered, else to
    // the first offered one. For example, with DE and FR offered, EN as standard and IT from the
    // system, DE is used. An empty list keeps the standard.
    if (FindLanguageIndex(id) == m_Languages.size()) {
        const bool standardUsable = m_Languages.empty() || FindLanguageIndex(m_StandardLanguage) < m_Languages.size();
        id = standardUsable ? m_StandardLanguage : m_Languages.front();
    }
    m_LanguageId = id;
    ResourceLoader::Instance().SetLanguageId(id);
    if (m_SelectionActive) {
        SystemInfo::Instance().SetSystemLanguage(LanguageIdToSystemLanguageName(id));
    }
}

void Locale::SetLanguageId(const std::string & id, bool temporary)
{
    std::string offered = id;
    // With no list and no committed id, the id passes through unchanged.
    if (FindLanguageIndex(id) == m_Languages.size()) {
        if (!m_LanguageId.empty()) {
            offered = m_LanguageId;
        } else if (!m_Languages.empty()) {
            offered = m_Languages.front();
        }
    }
    ResourceLoader::Instance().SetLanguageId(offered);
    if (temporary) {
        Signal(true);
    } else {
        // Committing takes the id from the loader that was set just above.
        ApplyTemporaryLanguage(false);
    }
}

void Locale::ChangeLanguage(int offset, bool temporary)
{
    if (m_Languages.empty()) {
        return;
    }
    const long long count = static_cast<long long>(m_Languages.size());
    // An id that is not offered gives the index count. For example, with three languages, current
    // 3 and offset 1 give 1, and current 0 and offset -1 give 2.
    const long long current = static_cast<long long>(FindLanguageIndex(ResourceLoader::Instance().GetLanguageId()));
    // A true modulo: whatever the offset, the index lies inside the list.
    const long long index = ((current + offset) % count + count) % count;
    SetLanguageId(m_Languages[static_cast<std::size_t>(index)], temporary);
}

void Locale::ApplyTemporaryLanguage(bool cancel)
{
    ResourceLoader & loader = ResourceLoader::Instance();
    if (cancel) {
        // A cancel restores the committed id and reports it as a temporary change.
        loader.SetLanguageId(m_LanguageId);
        Signal(true);
        return;
    }
    // Committing an already selected language again fires no event.
    if (m_LanguageSelected && loader.GetLanguageId() == m_LanguageId) {
        return;
    }
    m_LanguageSelected = true;
    m_LanguageId = loader.GetLanguageId();
    if (m_SelectionActive) {
        SystemInfo::Instance().SetSystemLanguage(LanguageIdToSystemLanguageName(m_LanguageId));
    }
    Signal(false);
}

void Locale::GetLanguageSettings(const std::string & id, LanguageSettings & settings) const
{
    const auto found = m_LanguageSettings.find(id);
    settings = found != m_LanguageSettings.end() ? found->second : LanguageSettings();
}

std::string Locale::LanguageIdToSystemLanguageName(const std::string & id)
{
    for (const SystemLanguageName & row : c_SystemLanguageNames) {
        if (id == row.id) {
            return row.name;
        }
    }
    return id;
}

std::string Locale::SystemLanguageNameToLanguageId(const std::string & name)
{
    for (const SystemLanguageName & row : c_SystemLanguageNames) {
        if (name.rfind(row.name, 0) == 0) {
            return row.id;
        }
    }
    // Otherwise the first two letters are upper-cased, so 'fr-FR' gives 'FR'.
    return CharConv::ToUpper(name).substr(0, 2);
}

std::size_t Locale::FindLanguageIndex(const std::string & id) const
{
    return static_cast<std::size_t>(std::find(m_Languages.begin(), m_Languages.end(), id) - m_Languages.begin());
}

void Locale::LoadLanguageSettings(PersistLocale & persist)
{
    m_LanguageSettings.clear();
    for (const std::string & id : m_Languages) {
        // Default-constructed first, so a source that fills nothing leaves the defaults.
        LanguageSettings settings;
        persist.GetLanguageSettings(id, settings);
        m_LanguageSettings[id] = settings;
    }
}

void Locale::Signal(bool temporary)
{
    WriteFrameworkRecord(e_LogRecord::Info,
        "Language changed. Id: " + m_LanguageId + " Temporary: " + (temporary ? "1" : "0"));
    // Only committed changes are recorded in the statistics. The log line shows m_LanguageId,
    // which is still the committed id during a temporary change.
    if (!temporary) {
        ApplicationStatistics::LogEvent("Language changed", {m_LanguageId});
    }
    m_EarlySinks.Signal(&LocaleEventSink::OnLanguageChange, *this, temporary);
    m_Sinks.Signal(&LocaleEventSink::OnLanguageChange, *this, temporary);
}

} // namespace zyn
