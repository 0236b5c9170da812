#pragma once

#include <string>

namespace zyn {

// The platform that "{os}" names in locators, XML paths, settings keys and text keys.
enum class e_Platform : int {
    PC = 0,
    iOS = 1,
    Android = 2,
};

// With true: the override when one is set, else PC. With false: always PC, the platform
// the program runs on.
e_Platform PlatformId(bool allowOverride);
// Sets the process-wide override; the value -1 removes it.
void OverridePlatform(e_Platform platform);
// "iOS" for 1, "Android" for 2, "PC" for every other value.
std::string PlatformIdString(e_Platform platform);
// Case-sensitive match against "PC", "iOS" and "Android"; any other text gives PlatformId(true).
e_Platform PlatformIdFromString(const std::string & text);

// The "{os}" wildcard.
class PlatformWildcard {
public:
    PlatformWildcard() = delete;

    static bool IsWildcard(const std::string & text);
    // Every "{os}" replaced by "_" and the platform's name.
    static std::string Replace(const std::string & text, e_Platform platform);
    // Every "{os}" removed.
    static std::string Remove(const std::string & text);
};

} // namespace zyn
