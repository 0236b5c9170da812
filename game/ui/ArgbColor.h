#pragma once

#include "engine/runtime/Color.h"
#include "engine/runtime/XmlPath.h"

#include <cstdint>
#include <string>

namespace zyn {
class SettingsNode;
}

namespace TarnelCore {

// The game keeps some colours as one 32-bit value with alpha in the top byte, then red, green
// and blue (0xFF0000FF is opaque blue).
zyn::Color ColorFromArgb(std::uint32_t argb);

// A 32-bit colour written in decimal or as "0x" and hexadecimal digits, and nothing else;
// false, with out unchanged, for any other text.
bool ParseArgb(const std::string & text, std::uint32_t & out);

// A 32-bit colour setting as ParseArgb reads it; the default when it is missing or unreadable.
std::uint32_t ReadArgbSetting(const zyn::SettingsNode & node, const zyn::XmlPath & path, std::uint32_t defaultValue);

} // namespace TarnelCore
