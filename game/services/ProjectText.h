#pragma once

#include <string>

namespace TarnelCore {

// The text of the project's text resource under key, in the current language: the same as
// TextByPath("project/" + key). A text that is missing, or a resource that cannot be read,
// shows as "?" + key + "?"; found (when given) tells whether the text was there.
std::string ProjectText(const std::string & key, bool * found = nullptr);

} // namespace TarnelCore
