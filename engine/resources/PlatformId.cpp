/*
 * Resolves the platform and maps platforms to and from their names. The "{os}" wildcard is
 * expanded or stripped through those names. An optional process-wide override is kept in an
 * atomic, so it may be set and read from different threads.
 */
#include "engine/resources/PlatformId.h"

#include "engine/runtime/StringUtils.h"

#include <atomic>

namespace zyn {
namespace {

const char c_Wildcard[] = "{os}";
// Marks "no override"; the enum's values are 0 to 2, so none of them equals it.
const int c_NoOverride = -1;

std::atomic<int> s_PlatformOverride{c_NoOverride};

std::string ReplaceWildcard(const std::string & text, const std::string & replacement)
{
    std::string result = text;
    ReplaceAll(result, c_Wildcard, replacement);
    return result;
}

} // namespace

e_Platform PlatformId(bool allowOverride)
{
    const int overridden = s_PlatformOverride.load();
    // With allowOverride false, a set override is ignored and PC is returned.
    if (allowOverride && overridden != c_NoOverride) {
        return static_cast<e_Platform>(overridden);
    }
    return e_Platform::PC;
}

void OverridePlatform(e_Platform platform)
{
    s_PlatformOverride.store(static_cast<int>(platform));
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
    // Text that matches no name, including a different case such as "ios", gives PlatformId(true)
    // rather than failing.
    for (e_Platform platform : {e_Platform::PC, e_Platform::iOS, e_Platform::Android}) {
        if (text == PlatformIdString(platform)) {
            return platform;
        }
    }
    return PlatformId(true);
}

bool PlatformWildcard::IsWildcard(const std::string & text)
{
    return text.find(c_Wildcard) != std::string::npos;
}

std::string PlatformWildcard::Replace(const std::string & text, e_Platform platform)
{
    // Example: "img{os}.png" with iOS gives "img_iOS.png"; with PC, "img_PC.png".
    return ReplaceWildcard(text, "_" + PlatformIdString(platform));
}

std::string PlatformWildcard::Remove(const std::string & text)
{
    return ReplaceWildcard(text, "");
}

} // namespace zyn
