/*
 * Prefixes key with the "project" resource name and leaves the lookup to TextByPath.
 */
#include "game/services/ProjectText.h"

#include "game/services/TextByPath.h"

namespace TarnelCore {

std::string ProjectText(const std::string & key, bool * found)
{
    return TextByPath("project/" + key, found);
}

} // namespace TarnelCore
