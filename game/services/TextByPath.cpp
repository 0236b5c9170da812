#include "game/services/TextByPath.h"

#include "engine/tobjects/TText.h"

namespace TarnelCore {

std::string TextByPath(const std::string & path, bool * found)
{
    // A missing text resource is no reason to stop the game: the key marks the gap as a
    // missing text does.
    return zyn::GetTextOfTextId(path, found);
}

} // namespace TarnelCore
