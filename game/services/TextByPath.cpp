#include "game/services/TextByPath.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/Exception.h"

namespace TarnelCore {

std::string TextByPath(const std::string & path, bool * found)
{
    const std::size_t separator = path.find('/');
    const std::string resource = path.substr(0, separator);
    const std::string key = separator == std::string::npos ? std::string() : path.substr(separator + 1);
    try {
        return zyn::ResourceLoader::Instance().Text().Resource(resource).GetText(key, found);
    } catch (const zyn::Exception &) {
        // A label or a tooltip is no reason to stop the game: the exception is in the log,
        // and the key marks the gap as a missing text does.
        if (found) {
            *found = false;
        }
        return "?" + key + "?";
    }
}

} // namespace TarnelCore
