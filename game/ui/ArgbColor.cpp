#include "game/ui/ArgbColor.h"

#include "engine/resources/SettingsNode.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace TarnelCore {

zyn::Color ColorFromArgb(std::uint32_t argb)
{
    return zyn::Color(static_cast<std::uint8_t>(argb >> 16 & 0xFF), static_cast<std::uint8_t>(argb >> 8 & 0xFF),
                      static_cast<std::uint8_t>(argb & 0xFF), static_cast<std::uint8_t>(argb >> 24 & 0xFF));
}

std::uint32_t ReadArgbSetting(const zyn::SettingsNode & node, const zyn::XmlPath & path, std::uint32_t defaultValue)
{
    bool missing = false;
    const std::string text = node.GetString(path, std::string(), &missing);
    if (missing || text.empty() || text[0] == '-') {
        return defaultValue;
    }
    char * end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value > std::numeric_limits<std::uint32_t>::max()) {
        return defaultValue;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace TarnelCore
