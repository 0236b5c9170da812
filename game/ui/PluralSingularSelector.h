#pragma once

#include "engine/resources/TextMacros.h"

#include <string>

namespace TarnelCore {

class GameState;

// Fills the macros of a remark id with "singular" when the game state's value of the macro
// reads as the number 1, else "plural" (no value reads as 0), so that one id names both
// forms of a counted line.
class PluralSingularSelector : public zyn::StringUtilityT<char>::WildcardInfo {
public:
    explicit PluralSingularSelector(const GameState & gameState) : m_GameState(gameState) {}

    // Always resolved.
    bool GetWildcardValue(const std::string & macro, std::string & value) const override;

private:
    const GameState & m_GameState;
};

} // namespace TarnelCore
