#pragma once

#include <string>

namespace TarnelCore {

// The text that path names: the part before its first "/" names the text resource, the
// rest is the key ("project/Tutorial/Boxes" is the key "Tutorial/Boxes" of "project"); a
// path without "/" asks its resource for the empty key. A missing text, like a resource
// that cannot be read, shows as "?" + key + "?"; found (when given) tells whether the
// text was there.
std::string TextByPath(const std::string & path, bool * found = nullptr);

} // namespace TarnelCore
