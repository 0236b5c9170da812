#pragma once

#include "engine/resources/PersistLocale.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/XmlPath.h"

namespace zyn {

// The engine's language source: the offered languages, the fallback and whether the player
// may choose from a settings node ("framework/Locale" for the game), the player's choice from
// the active player's "framework" document.
class PersistLocaleImpl : public PersistLocale {
public:
    explicit PersistLocaleImpl(const XmlPath & path) : m_Path(path) {}

    void LoadLocale(std::vector<std::string> & languages, std::string & standard, bool & active) const override;
    bool GetSelectedLanguage(std::string & id) const override;
    void GetLanguageSettings(const std::string & id, LanguageSettings & settings) const override;

    // The language stored in the player's document; false when none is or it cannot be read.
    static bool ReadPlayerLanguage(const Player & player, std::string & id);
    // Stores the language in the player's document; failures leave the previous file.
    static void WritePlayerLanguage(Player & player, const std::string & id);

private:
    XmlPath m_Path;
};

} // namespace zyn
