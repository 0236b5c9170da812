#pragma once

#include <string>

namespace zyn {

// The platforms the engine names in locators, XML paths, settings keys and text keys.
enum class e_Platform : int {
    PC = 0,
    iOS = 1,
    Android = 2,
};

// The current platform: the override when asked for and one is set, else the platform
// the program runs on (always PC here).
e_Platform PlatformId(bool allowOverride);

// Sets the process-wide override; the value -1 removes it.
void OverridePlatform(e_Platform platform);

// "PC", "iOS" or "Android"; values outside the enumeration name PC.
std::string PlatformIdString(e_Platform platform);

// The platform named exactly (case-sensitive) by the text, else PlatformId(true).
e_Platform PlatformIdFromString(const std::string & text);

// Whether the current platform's name is one of the comma-separated list (blanks around the
// names ignored; letter case counts).
bool IsPlatformListed(const std::string & platforms);

// The wildcard "{os}" that stands for the current platform in names.
class PlatformWildcard {
public:
    static bool IsWildcard(const std::string & text);
    // Every "{os}" becomes "_" and the platform's name.
    static std::string Replace(const std::string & text, e_Platform platform);
    // Every "{os}" is dropped.
    static std::string Remove(const std::string & text);
};

} // namespace zyn
