#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/SearchId.h"

#include <string>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class SearchPoolFilter;

// A group of search entries of a task, of which a random subset of ObjectCount entries is
// drawn (the whole block when ObjectCount is not positive). Shared between a task and the
// selections drawn from it.
class SearchPoolBlock : public zyn::RefCounter {
public:
    static constexpr int c_WholeBlock = -1;

    // "Name", "UseSubSet" with "ObjectCount", "Optional" and "SearchIds" split at ",". A
    // subset always leaves at least one entry out; a block of one entry is taken whole.
    void Load(const zyn::XmlNode & node);
    void Save(zyn::XmlNode & node) const;
    // Appends the entries that the filter accepts (all without a filter), then takes out
    // entries at random until ObjectCount are left.
    static void Draw(const SearchPoolFilter * filter, const SearchPoolBlock & block, SearchIdList & output);

    const std::string & GetName() const { return m_Name; }
    int GetObjectCount() const { return m_ObjectCount; }
    bool IsOptional() const { return m_Optional; }
    const SearchIdList & GetSearchIds() const { return m_SearchIds; }
    // For blocks made in play rather than read from a task.
    void AddSearchId(const SearchId & id) { m_SearchIds.push_back(id); }
    // Takes out the entries that listed holds, or that come twice, and adds the others to
    // listed; answers the entries taken out.
    SearchIdList DropListed(SearchIdList & listed);
    // ObjectCount when positive, else the number of entries.
    int GetDrawnCount() const;

private:
    void ClampObjectCount();

    std::string m_Name;
    int m_ObjectCount = c_WholeBlock;
    bool m_Optional = false;
    SearchIdList m_SearchIds;
};

} // namespace TarnelCore
