#pragma once

#include "engine/resources/PersistLocale.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/FrameworkSingleton.h"

#include <map>
#include <string>
#include <vector>

namespace zyn {

class Locale;

class LocaleEventSink {
public:
    virtual ~LocaleEventSink() = default;
    // temporary: the language in use changed, but the committed one did not.
    virtual void OnLanguageChange(Locale &, bool /*temporary*/) {}
};

// The offered languages, the one in use and whether the player may choose. A language id
// is two upper-case letters ("EN"); it selects the texts and replaces "{lng}" in resource
// locators. A change can be temporary (the resource loader already uses it, GetLanguageId
// still answers the committed one) until it is committed or cancelled. Listeners of the
// early source hear of every change before those of the ordinary source.
class Locale : public FrameworkSingleton {
public:
    static Locale & Instance();

    // Decides the language at start: the stored choice, else the system's language, else
    // the standard language. Fires no event.
    void LoadLocale(PersistLocale & persist);

    const std::string & GetLanguageId() const { return m_LanguageId; }
    const std::vector<std::string> & GetLanguages() const { return m_Languages; }
    bool IsLanguageSelected() const { return m_LanguageSelected; }
    // The player may choose, and there is more than one language to choose from.
    bool IsLanguageSelectionActive() const { return m_SelectionActive && m_Languages.size() > 1; }

    // An id that is not offered becomes the committed id, or the first offered one.
    void SetLanguageId(const std::string & id, bool temporary);
    // Steps through the offered languages from the one in use, wrapping around both ends.
    void ChangeLanguage(int offset, bool temporary);
    // Drops (cancel) or commits the temporary language.
    void ApplyTemporaryLanguage(bool cancel);
    // The defaults for a language without settings.
    void GetLanguageSettings(const std::string & id, LanguageSettings & settings) const;

    EventSourceT<LocaleEventSink> & GetEventSource(bool early) { return early ? m_EarlySinks : m_Sinks; }

    // The system's name of a language id ("BR" is "PTB"), and the other way.
    static std::string LanguageIdToSystemLanguageName(const std::string & id);
    static std::string SystemLanguageNameToLanguageId(const std::string & name);

private:
    friend class zyn::FrameworkSingletonFactory;
    Locale() = default;

    // The list's size when the id is not offered.
    std::size_t FindLanguageIndex(const std::string & id) const;
    void LoadLanguageSettings(PersistLocale & persist);
    void Signal(bool temporary);

    std::string m_LanguageId;
    std::string m_StandardLanguage;
    std::vector<std::string> m_Languages;
    bool m_SelectionActive = false;
    bool m_LanguageSelected = false;
    EventSourceT<LocaleEventSink> m_EarlySinks;
    EventSourceT<LocaleEventSink> m_Sinks;
    std::map<std::string, LanguageSettings> m_LanguageSettings;
};

} // namespace zyn
