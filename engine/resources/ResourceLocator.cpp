/*
 * Validates a locator string once, on construction, and caches its absolute flag and lower-cased
 * canonical form. The accessors split the text as written at the first slash. Each wildcard
 * substitution builds a new locator, so every result is validated again. Comparison and equality
 * use only the canonical form.
 */
#include "engine/resources/ResourceLocator.h"

#include "engine/runtime/CharConv.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/StringUtils.h"

namespace zyn {
namespace {

const char c_LanguageWildcard[] = "{lng}";
const char c_OsWildcard[] = "{os}";

} // namespace

ResourceLocator::ResourceLocator(const std::string & locator) : m_Locator(locator)
{
    Init();
}

ResourceLocator::ResourceLocator(const char * locator) : m_Locator(locator)
{
    Init();
}

void ResourceLocator::Init()
{
    // Throws before the flag and canonical form are set, so a constructed locator always holds a
    // valid string.
    if (!IsValidLocatorString(m_Locator)) {
        ExceptionStream() << "Specified resource locator string has bad format \"" << m_Locator << "\"."
                          << ExceptionStreamEnd;
    }
    m_Absolute = FilePath::IsAbsolutePath(m_Locator);
    m_Canonical = CharConv::ToLower(m_Locator);
}

std::string ResourceLocator::GetPackageName() const
{
    if (m_Absolute) {
        return std::string();
    }
    // A valid relative locator always contains a slash. Example: "pkg/dir/file" gives "pkg".
    return m_Locator.substr(0, m_Locator.find('/'));
}

std::string ResourceLocator::GetFilePath() const
{
    const std::size_t slash = m_Locator.find('/');
    // The missing-slash case is reached only by a default-constructed, empty locator, which gives
    // "".
    if (m_Absolute || slash == std::string::npos) {
        return m_Locator;
    }
    return m_Locator.substr(slash + 1);
}

bool ResourceLocator::IsLocalized() const
{
    // In absolute paths, "{lng}" is left as literal text.
    return !m_Absolute && m_Locator.find(c_LanguageWildcard) != std::string::npos;
}

ResourceLocator ResourceLocator::Localize(const std::string & languageId) const
{
    std::string localized = m_Locator;
    ReplaceAll(localized, c_LanguageWildcard, languageId);
    // Example: "text/{lng}/menu.xml" with "de" gives "text/de/menu.xml". An id containing a
    // backslash makes the new locator throw.
    return ResourceLocator(localized);
}

bool ResourceLocator::IsPlatformSpecific() const
{
    return !m_Absolute && m_Locator.find(c_OsWildcard) != std::string::npos;
}

ResourceLocator ResourceLocator::PlatformSpecific(e_Platform platform) const
{
    return ResourceLocator(PlatformWildcard::Replace(m_Locator, platform));
}

ResourceLocator ResourceLocator::PlatformIndepenent() const
{
    return ResourceLocator(PlatformWildcard::Remove(m_Locator));
}

int ResourceLocator::Compare(const ResourceLocator & other) const
{
    // std::string::compare orders bytes as char_traits<char> does, which is unsigned.
    const int result = m_Canonical.compare(other.m_Canonical);
    // Folded to -1, 0 or 1 whatever magnitude compare returns.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool ResourceLocator::IsValidLocatorString(const std::string & locator)
{
    // Backslashes and a trailing slash are rejected even in absolute paths.
    if (locator.empty() || locator.find('\\') != std::string::npos || locator.back() == '/') {
        return false;
    }
    if (FilePath::IsAbsolutePath(locator)) {
        return true;
    }
    // A relative locator needs both a package and a path, so "pkg" alone or "/x" fails.
    if (locator.front() == '/' || locator.find('/') == std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = locator.find('/', start);
        // For the last segment, slash is npos and npos - start takes the rest of the string.
        // "a//b" fails on its empty middle segment.
        if (!IsValidLocatorName(locator.substr(start, slash - start))) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
        start = slash + 1;
    }
}

bool ResourceLocator::IsValidLocatorName(const std::string & name)
{
    // Example: "pkg/ file" fails because a segment begins with a space; spaces inside a name are
    // allowed.
    return !name.empty() && name.front() != ' ' && name.back() != ' ';
}

} // namespace zyn
