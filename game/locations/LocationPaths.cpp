/*
 * Builds a location's resource paths by concatenation: the settings path extends the description
 * path, and the quads path extends the platform's packed graphics path.
 */
#include "game/locations/LocationPaths.h"

namespace TarnelCore {

std::string GetLocationDescriptionPath(const std::string & name)
{
    return "xml/locations/" + name;
}

std::string GetLocationSettingsPath(const std::string & name)
{
    return GetLocationDescriptionPath(name) + "_settings";
}

std::string GetLocationPackedGraphicsPath(const std::string & name, zyn::e_Platform platform)
{
    return "gfx/locations/" + name + "/packed_" + zyn::PlatformIdString(platform);
}

std::string GetLocationQuadsPath(const std::string & name, zyn::e_Platform platform)
{
    return GetLocationPackedGraphicsPath(name, platform) + "/quads";
}

} // namespace TarnelCore
