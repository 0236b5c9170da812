/*
 * Converts between the game's packed ARGB values, their text in the settings and engine colours.
 * ReadArgbSetting passes the setting's text to ParseArgb, which accepts only plain decimal or "0x"
 * hexadecimal, and ColorFromArgb splits a value into bytes for zyn::Color.
 */
#include "game/ui/ArgbColor.h"

#include "engine/resources/SettingsNode.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace TarnelCore {

zyn::Color ColorFromArgb(std::uint32_t argb)
{
    // 0x80FF8000 gives red 255, green 128, blue 0 and alpha 128; zyn::Color takes alpha last.
    return zyn::Color(static_cast<std::uint8_t>(argb >> 16 & 0xFF), static_cast<std::uint8_t>(argb >> 8 & 0xFF),
                      static_cast<std::uint8_t>(argb & 0xFF), static_cast<std::uint8_t>(argb >> 24 & 0xFF));
}

bool ParseArgb(const std::string & text, std::uint32_t & out)
{
    // strtoull would take leading blanks and a sign, and wrap a minus around.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    // Decimal unless "0x" says hexadecimal: a leading zero is no octal number here.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char * digits = text.c_str() + (hex ? 2 : 0);
    // This matters only after "0x": strtoull would read "0x 1" or "0x-1" past the prefix.
    if (!std::isxdigit(static_cast<unsigned char>(*digits))) {
        return false;
    }
    char * end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(digits, &end, hex ? 16 : 10);
    // The whole text must be used: "12ab" stops at 'a', and 0x1FFFFFFFF parses but exceeds 32
    // bits.
    if (errno != 0 || end != text.c_str() + text.size() || value > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    out = static_cast<std::uint32_t>(value);
    return true;
}

std::uint32_t ReadArgbSetting(const zyn::SettingsNode & node, const zyn::XmlPath & path, std::uint32_t defaultValue)
{
    bool missing = false;
    const std::string text = node.GetString(path, std::string(), &missing);
    std::uint32_t value = defaultValue;
    if (missing || !ParseArgb(text, value)) {
        return defaultValue;
    }
    return value;
}

} // namespace TarnelCore
