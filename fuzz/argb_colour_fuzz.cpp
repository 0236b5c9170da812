// Hands arbitrary text to the reader of the game's 32-bit colour settings (such as the level
// solved popup's "NotWonColor"). It may refuse the text, never crash; a colour it accepts is
// read back the same from its decimal and its hexadecimal text.
#include "FuzzSupport.h"

#include "game/ui/ArgbColor.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::uint32_t value = 0;
    if (!TarnelCore::ParseArgb(text, value)) {
        return 0;
    }
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%X", static_cast<unsigned>(value));
    std::uint32_t fromDecimal = 0;
    std::uint32_t fromHex = 0;
    if (!TarnelCore::ParseArgb(std::to_string(value), fromDecimal) || !TarnelCore::ParseArgb(hex, fromHex) ||
        fromDecimal != value || fromHex != value) {
        std::abort();
    }
    TarnelCore::ColorFromArgb(value);
    return 0;
}
