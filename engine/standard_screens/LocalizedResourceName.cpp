/*
 * Tests whether data resources exist and picks the most specific existing variant of a name. Both
 * suffixes start with an underscore, and the first candidate found wins.
 */
#include "engine/standard_screens/LocalizedResourceName.h"

#include "engine/resources/DataResourceLoader.h"
#include "engine/resources/Locale.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/PlatformWildcard.h"

namespace zyn {

bool IsDataResourcePresent(const std::string & name)
{
    return ResourceLoader::Instance().Data().IsExisting(ResourceLocator(name));
}

std::string ResolveLocalizedName(const std::string & name)
{
    const std::string language = "_" + Locale::Instance().GetLanguageId();
    // The platform id comes from PlatformId(true), so every candidate uses the same platform
    // suffix.
    const std::string platform = "_" + PlatformIdString(PlatformId(true));
    const std::string candidates[] = {
        name + language + platform, name + platform + language, name + platform, name + language, name,
    };
    for (const std::string & candidate : candidates) {
        if (IsDataResourcePresent(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

} // namespace zyn
