#pragma once

#include "engine/runtime/PlatformWildcard.h"

#include <string>

namespace zyn {

// The address of a resource: "package/path inside the package", or an absolute file path.
// Comparison uses the lower-cased canonical form, so locators that differ only in letter
// case are equal. "{lng}" stands for a language id and "{os}" for the platform.
class ResourceLocator {
public:
    ResourceLocator() = default;
    // Both throw "Specified resource locator string has bad format" for an invalid string.
    ResourceLocator(const std::string & locator);
    ResourceLocator(const char * locator);

    const std::string & GetLocatorString() const { return m_Locator; }
    const std::string & GetCanonicalString() const { return m_Canonical; }
    bool IsAbsolutePath() const { return m_Absolute; }

    // The first segment as written; empty for an absolute locator.
    std::string GetPackageName() const;
    // What follows the first "/" as written; the whole string for an absolute locator.
    std::string GetFilePath() const;

    bool IsLocalized() const;
    // Every "{lng}" replaced by the language id.
    ResourceLocator Localize(const std::string & languageId) const;

    bool IsPlatformSpecific() const;
    // Every "{os}" replaced by "_" and the platform's name.
    ResourceLocator PlatformSpecific(e_Platform platform) const;
    // Every "{os}" removed. (The name is kept as callers know it.)
    ResourceLocator PlatformIndepenent() const;

    // Byte order of the canonical strings; a prefix orders first.
    int Compare(const ResourceLocator & other) const;
    bool operator==(const ResourceLocator & other) const { return Compare(other) == 0; }
    bool operator!=(const ResourceLocator & other) const { return Compare(other) != 0; }
    bool operator<(const ResourceLocator & other) const { return Compare(other) < 0; }

    static bool IsValidLocatorString(const std::string & locator);

private:
    void Init();
    static bool IsValidLocatorName(const std::string & name);

    std::string m_Locator;
    std::string m_Canonical;
    bool m_Absolute = false;
};

} // namespace zyn
