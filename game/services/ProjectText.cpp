#include "game/services/ProjectText.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/Exception.h"

namespace TarnelCore {

std::string ProjectText(const std::string & key)
{
    try {
        return zyn::ResourceLoader::Instance().Text().Project().GetText(key);
    } catch (const zyn::Exception &) {
        // A tooltip is no reason to stop the game: the key marks the gap, as a missing text does.
        return "?" + key + "?";
    }
}

} // namespace TarnelCore
