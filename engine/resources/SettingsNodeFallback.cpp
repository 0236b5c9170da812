#include "engine/resources/SettingsNodeFallback.h"

#include "engine/runtime/PlatformWildcard.h"

namespace zyn {

SettingsNodeSimpleFallback::SettingsNodeSimpleFallback(const std::string & key, const std::string & value)
{
    AddFallback(key, value);
}

void SettingsNodeSimpleFallback::AddFallback(const std::string & key, const std::string & value)
{
    m_Table[key] = value;
}

bool SettingsNodeSimpleFallback::GetFallbackString(const SettingsNode & node, const XmlPath & path,
                                                   std::string & value) const
{
    if (&node != GetOwner()) {
        return false;
    }
    const std::string & key = path.String();
    if (!PlatformWildcard::IsWildcard(key)) {
        return Find(key, value);
    }
    return Find(PlatformWildcard::Replace(key, PlatformId(true)), value) ||
           Find(PlatformWildcard::Remove(key), value);
}

bool SettingsNodeSimpleFallback::Find(const std::string & key, std::string & value) const
{
    const auto found = m_Table.find(key);
    if (found == m_Table.end()) {
        return false;
    }
    value = found->second;
    return true;
}

} // namespace zyn
