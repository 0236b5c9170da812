/*
 * Decides which platform the engine treats as current and turns platform names in text into and
 * out of that platform. PlatformId and the list check read one process-wide override, which
 * OverridePlatform sets. PlatformWildcard swaps the "{os}" marker in names for "_" plus a platform
 * name, or drops it.
 */
#include "engine/runtime/PlatformWildcard.h"

#include "engine/runtime/StringUtils.h"

#include <algorithm>
#include <vector>

namespace zyn {
namespace {

constexpr int c_NoOverride = -1;
const char * const c_Wildcard = "{os}";

// Stored as int so that -1 (c_NoOverride) can mean "no override" outside the enumeration's values;
// passing static_cast<e_Platform>(-1) to OverridePlatform stores -1 again and removes it.
int s_PlatformOverride = c_NoOverride;

} // namespace

e_Platform PlatformId(bool allowOverride)
{
    if (allowOverride && s_PlatformOverride != c_NoOverride) {
        return static_cast<e_Platform>(s_PlatformOverride);
    }
    return e_Platform::PC;
}

void OverridePlatform(e_Platform platform)
{
    s_PlatformOverride = static_cast<int>(platform);
}

bool IsPlatformListed(const std::string & platforms)
{
    std::vector<std::string> entries;
    SplitString(platforms, entries, ',');
    // The running name honours the override, so a list "iOS, PC" matches when iOS is forced.
    const std::string running = PlatformIdString(PlatformId(true));
    return std::any_of(entries.begin(), entries.end(),
                       [&running](const std::string & entry) { return TrimString(" \t\r\n", entry) == running; });
}

std::string PlatformIdString(e_Platform platform)
{
    switch (platform) {
    case e_Platform::iOS:
        return "iOS";
    case e_Platform::Android:
        return "Android";
    default:
        return "PC";
    }
}

e_Platform PlatformIdFromString(const std::string & text)
{
    for (e_Platform platform : {e_Platform::PC, e_Platform::iOS, e_Platform::Android}) {
        if (text == PlatformIdString(platform)) {
            return platform;
        }
    }
    // Unknown or differently cased text, such as "ios", falls back to the current platform rather
    // than failing.
    return PlatformId(true);
}

bool PlatformWildcard::IsWildcard(const std::string & text)
{
    return text.find(c_Wildcard) != std::string::npos;
}

std::string PlatformWildcard::Replace(const std::string & text, e_Platform platform)
{
    std::string result = text;
    // "tex{os}.png" with iOS becomes "tex_iOS.png"; text without the marker comes back unchanged.
    ReplaceAll(result, c_Wildcard, "_" + PlatformIdString(platform));
    return result;
}

std::string PlatformWildcard::Remove(const std::string & text)
{
    std::string result = text;
    ReplaceAll(result, c_Wildcard, "");
    return result;
}

} // namespace zyn
