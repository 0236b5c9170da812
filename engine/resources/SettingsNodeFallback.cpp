/*
 * Keeps default settings values keyed by path, answered only for reads made on the node that owns
 * the fallback. AddFallback fills a map from key path to value and an optional source place. Both
 * getters go through the same Find: it first checks that the node is the owner, then looks up the
 * key. A key holding the platform wildcard is tried with the current platform filled in before the
 * form with the wildcard removed.
 */
#include "engine/resources/SettingsNodeFallback.h"

#include "engine/runtime/PlatformWildcard.h"

namespace zyn {

SettingsNodeSimpleFallback::SettingsNodeSimpleFallback(const std::string & key, const std::string & value)
{
    // The place is left empty, so GetFallbackWhere answers false for this entry.
    AddFallback(key, value);
}

bool SettingsNodeFallback::GetFallbackWhere(const SettingsNode &, const XmlPath &, std::string &) const
{
    // The base class has no place to report, so the caller keeps its own.
    return false;
}

void SettingsNodeSimpleFallback::AddFallback(const std::string & key, const std::string & value,
                                             const std::string & where)
{
    // A key added again replaces its earlier value and place.
    m_Table[key] = Entry{value, where};
}

bool SettingsNodeSimpleFallback::GetFallbackString(const SettingsNode & node, const XmlPath & path,
                                                   std::string & value) const
{
    const Entry * entry = Find(node, path);
    if (entry == nullptr) {
        return false;
    }
    value = entry->value;
    return true;
}

bool SettingsNodeSimpleFallback::GetFallbackWhere(const SettingsNode & node, const XmlPath & path,
                                                  std::string & where) const
{
    const Entry * entry = Find(node, path);
    // An entry with an empty place counts as having none, so the node's own location is used.
    if (entry == nullptr || entry->where.empty()) {
        return false;
    }
    where = entry->where;
    return true;
}

const SettingsNodeSimpleFallback::Entry * SettingsNodeSimpleFallback::Find(const SettingsNode & node,
                                                                           const XmlPath & path) const
{
    // Only reads made on the owner itself are answered; a child that shares this fallback gets
    // null here.
    if (&node != GetOwner()) {
        return nullptr;
    }
    const std::string & key = path.String();
    if (!PlatformWildcard::IsWildcard(key)) {
        return Find(key);
    }
    // The platform-specific entry wins; the entry with the wildcard removed is only the second
    // choice.
    const Entry * forPlatform = Find(PlatformWildcard::Replace(key, PlatformId(true)));
    return forPlatform != nullptr ? forPlatform : Find(PlatformWildcard::Remove(key));
}

const SettingsNodeSimpleFallback::Entry * SettingsNodeSimpleFallback::Find(const std::string & key) const
{
    const auto found = m_Table.find(key);
    return found == m_Table.end() ? nullptr : &found->second;
}

} // namespace zyn
