#include "game/ui/PluralSingularSelector.h"

#include "game/flow/GameState.h"
#include "game/services/ParseInt.h"

namespace TarnelCore {

bool PluralSingularSelector::GetWildcardValue(const std::string & macro, std::string & value) const
{
    // The value is looked up as the game state looks up its own macros.
    std::string count;
    m_GameState.GetWildcardValue(macro, count);
    value = ParseInt(count, 0) == 1 ? "singular" : "plural";
    return true;
}

} // namespace TarnelCore
