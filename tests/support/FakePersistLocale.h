/*
 * Returns a fixed stored language choice given at construction, so locale code runs without real
 * stored settings.
 */
#pragma once

#include "engine/resources/Locale.h"
#include "engine/resources/PersistLocale.h"

#include <string>
#include <utility>
#include <vector>

namespace zyn::test {

// The stored language choice, as given; German is written in capitals only.
class FakePersistLocale : public PersistLocale {
public:
    FakePersistLocale(std::vector<std::string> languages, std::string standard, bool active, std::string selected)
        : m_Languages(std::move(languages)), m_Standard(std::move(standard)), m_Active(active),
          m_Selected(std::move(selected))
    {
    }

    void LoadLocale(std::vector<std::string> & languages, std::string & standard, bool & active) const override
    {
        languages = m_Languages;
        standard = m_Standard;
        active = m_Active;
    }
    bool GetSelectedLanguage(std::string & id) const override
    {
        id = m_Selected;
        // An empty selected id means no choice, and the call returns false.
        return !id.empty();
    }
    void GetLanguageSettings(const std::string & id, LanguageSettings & settings) const override
    {
        // Only the id "DE" changes the settings; for any other id they stay as the caller passed
        // them.
        if (id == "DE") {
            settings.OnlyCapitals = true;
        }
    }

private:
    std::vector<std::string> m_Languages;
    std::string m_Standard;
    bool m_Active;
    std::string m_Selected;
};

} // namespace zyn::test
