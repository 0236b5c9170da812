#pragma once

#include <string>

namespace zyn {

template <class Char>
class StringUtilityT {
public:
    // A source of values for the wildcards of a text.
    class WildcardInfo {
    public:
        virtual ~WildcardInfo() = default;
        // Given a wildcard with its braces ("{br}"), true and its value, or false when the
        // wildcard is unknown.
        virtual bool GetWildcardValue(const std::basic_string<Char> & wildcard, std::basic_string<Char> & value) const = 0;
    };
};

// Replaces in place every "{...}" that info knows. An inserted value is never searched
// again; an unknown wildcard stays as written.
void ReplaceTextMacros(std::string & text, const StringUtilityT<char>::WildcardInfo & info);

// The wildcard of the active player's name.
constexpr char c_PlayerNameWildcard[] = "{PlayerName}";

// The active player's name, or the framework text "DefaultPlayerName" for the default player.
std::string ActivePlayerName();

// The text with "{br}" as a line feed, "{GameName}" as the framework text "GameTitle" and
// "{PlayerName}" as the active player's name (the framework text "DefaultPlayerName" for
// the default player).
std::string PrepareText(const std::string & text);
// The same with the player's name given: a shortened one where the whole does not fit.
std::string PrepareText(const std::string & text, const std::string & playerName);

} // namespace zyn
