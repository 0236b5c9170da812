#pragma once

#include "engine/runtime/PlatformWildcard.h"

#include <string>

namespace TarnelCore {

// The resource paths of a location's documents.

// "xml/locations/NAME"
std::string GetLocationDescriptionPath(const std::string & name);
// "xml/locations/NAME_settings"
std::string GetLocationSettingsPath(const std::string & name);
// "gfx/locations/NAME/packed_PLATFORM"
std::string GetLocationPackedGraphicsPath(const std::string & name, zyn::e_Platform platform);
// The packed graphics path followed by "/quads".
std::string GetLocationQuadsPath(const std::string & name, zyn::e_Platform platform);

} // namespace TarnelCore
