#pragma once

#include <string>

namespace TarnelCore {

// The text of the project's text resource under key, in the current language; a text that
// is missing, or a resource that cannot be read, shows as "?" + key + "?".
std::string ProjectText(const std::string & key);

} // namespace TarnelCore
