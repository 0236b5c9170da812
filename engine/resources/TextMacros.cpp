/*
 * Replaces known "{...}" wildcards in a text in place. ReplaceTextMacros scans for each brace pair
 * and asks a WildcardInfo for its value. The local Wildcards class answers "{br}", "{GameName}"
 * and the player-name wildcard; the name comes either from the player name given to PrepareText or
 * from the active player.
 */
#include "engine/resources/TextMacros.h"

#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"

namespace zyn {
namespace {

class Wildcards : public StringUtilityT<char>::WildcardInfo {
public:
    explicit Wildcards(const std::string * playerName) : m_pPlayerName(playerName) {}

    bool GetWildcardValue(const std::string & wildcard, std::string & value) const override
    {
        if (wildcard == "{br}") {
            value = "\n";
            return true;
        }
        if (wildcard == "{GameName}") {
            value = GetFrameworkText("GameTitle");
            return true;
        }
        if (wildcard == c_PlayerNameWildcard) {
            // With no name given, the name is read from the active player each time this wildcard
            // is met.
            value = m_pPlayerName ? *m_pPlayerName : ActivePlayerName();
            return true;
        }
        return false;
    }

private:
    const std::string * m_pPlayerName;
};

} // namespace

void ReplaceTextMacros(std::string & text, const StringUtilityT<char>::WildcardInfo & info)
{
    std::size_t start = text.find('{');
    while (start != std::string::npos) {
        const std::size_t end = text.find('}', start);
        if (end == std::string::npos) {
            // A "{" with no later "}" ends the scan and leaves the rest of the text as it is.
            return;
        }
        std::string value;
        if (info.GetWildcardValue(text.substr(start, end - start + 1), value)) {
            text.replace(start, end - start + 1, value);
            // Skipping past the inserted value keeps a value that contains braces from being
            // expanded again.
            start += value.size();
        } else {
            // An unknown pair moves on by one character, so a wildcard nested inside it is still
            // found: in "{a{br}", "{a{br}" is unknown, then "{br}" is replaced.
            ++start;
        }
        start = text.find('{', start);
    }
}

std::string ActivePlayerName()
{
    const Player & player = PlayerManager::Instance().GetActivePlayer();
    // The default player has no name of its own, so the framework text is shown instead.
    return player.IsDefault() ? GetFrameworkText("DefaultPlayerName") : player.GetName();
}

std::string PrepareText(const std::string & text)
{
    std::string result = text;
    ReplaceTextMacros(result, Wildcards(nullptr));
    return result;
}

std::string PrepareText(const std::string & text, const std::string & playerName)
{
    std::string result = text;
    ReplaceTextMacros(result, Wildcards(&playerName));
    return result;
}

} // namespace zyn
