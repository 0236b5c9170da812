#pragma once

#include <string>
#include <vector>

namespace zyn {

// How texts of a language are shown.
struct LanguageSettings {
    bool OnlyCapitals = false;
    bool LeftToRight = true;
};

// Where the offered languages and the player's stored choice come from.
class PersistLocale {
public:
    virtual ~PersistLocale() = default;

    // Fills the offered language ids in order, the fallback id and whether the player may
    // choose.
    virtual void LoadLocale(std::vector<std::string> & languages, std::string & standard, bool & active) const = 0;
    // True and the id when a stored choice exists.
    virtual bool GetSelectedLanguage(std::string & id) const = 0;
    // Fills the settings of one language; they come preset to the defaults.
    virtual void GetLanguageSettings(const std::string & id, LanguageSettings & settings) const = 0;
};

namespace impl {

// Exactly one language, no choice and default settings.
class PersistLocaleSingleLanguageImpl : public PersistLocale {
public:
    explicit PersistLocaleSingleLanguageImpl(const std::string & id) : m_Id(id) {}

    void LoadLocale(std::vector<std::string> & languages, std::string & standard, bool & active) const override;
    bool GetSelectedLanguage(std::string & id) const override;
    void GetLanguageSettings(const std::string & id, LanguageSettings & settings) const override;

private:
    std::string m_Id;
};

} // namespace impl
} // namespace zyn
