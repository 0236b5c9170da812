/*
 * A PersistLocale that reports EN and DE with EN as the standard and the locale active, has no
 * selected language to return, and leaves the language settings untouched.
 */
#pragma once

#include "engine/resources/PersistLocale.h"

#include <string>
#include <vector>

namespace zyn::test {

// English and German, English the standard, no stored choice.
class TwoLanguages : public PersistLocale {
public:
    void LoadLocale(std::vector<std::string> & languages, std::string & standard, bool & active) const override
    {
        languages = {"EN", "DE"};
        standard = "EN";
        active = true;
    }
    bool GetSelectedLanguage(std::string &) const override { return false; }
    void GetLanguageSettings(const std::string &, LanguageSettings &) const override {}
};

} // namespace zyn::test
