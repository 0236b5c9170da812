/*
 * Finds and replaces "{lng}". An empty id takes Locale's committed language, not the resource
 * loader's possibly temporary one.
 */
#include "engine/resources/LocaleWildcard.h"

#include "engine/resources/Locale.h"
#include "engine/runtime/StringUtils.h"

namespace zyn {
namespace {
const char c_Wildcard[] = "{lng}";
} // namespace

bool LocaleWildcard::IsWildcard(const std::string & text)
{
    return text.find(c_Wildcard) != std::string::npos;
}

std::string LocaleWildcard::Replace(const std::string & text, const std::string & id)
{
    std::string result = text;
    ReplaceAll(result, c_Wildcard, id.empty() ? Locale::Instance().GetLanguageId() : id);
    return result;
}

} // namespace zyn
