/*
 * Reads, writes and draws one block of search entries. Load and DropListed both end by clamping
 * ObjectCount, so a subset always leaves at least one entry out; Draw is static and only reads the
 * block it is given.
 */
#include "game/search/SearchPoolBlock.h"

#include "engine/runtime/XmlValue.h"
#include "game/search/SearchPoolFilter.h"
#include "game/search/SearchRandom.h"

#include <algorithm>

namespace TarnelCore {
namespace {

// Entries keep their blanks: " cup" is not "cup".
void ParseSearchIds(const std::string & text, SearchIdList & ids)
{
    // An empty attribute yields no entries at all, while "a,,b" yields three, the middle one
    // parsed from an empty piece.
    if (text.empty()) {
        return;
    }
    std::size_t start = 0;
    for (std::size_t end = text.find(','); end != std::string::npos; end = text.find(',', start)) {
        ids.push_back(SearchId::Parse(text.substr(start, end - start)));
        start = end + 1;
    }
    ids.push_back(SearchId::Parse(text.substr(start)));
}

} // namespace

void SearchPoolBlock::Load(const zyn::XmlNode & node)
{
    m_Name = node.GetString("Name", std::string());
    const bool useSubSet = node.GetValue("UseSubSet", false);
    // Without UseSubSet any stored ObjectCount is ignored and the whole block is drawn.
    m_ObjectCount = useSubSet ? node.GetValue("ObjectCount", static_cast<int>(c_WholeBlock)) : c_WholeBlock;
    m_Optional = node.GetValue("Optional", false);
    m_SearchIds.clear();
    ParseSearchIds(node.GetString("SearchIds", std::string()), m_SearchIds);
    ClampObjectCount();
}

SearchIdList SearchPoolBlock::DropListed(SearchIdList & listed)
{
    SearchIdList dropped;
    SearchIdList kept;
    for (const SearchId & id : m_SearchIds) {
        // Adding each kept id to listed makes a second copy within this block count as repeated
        // too: entries a,b,a with listed {b} keep a, drop b and a, and leave listed as {b,a}.
        const bool repeated = std::find(listed.begin(), listed.end(), id) != listed.end();
        (repeated ? dropped : kept).push_back(id);
        if (!repeated) {
            listed.push_back(id);
        }
    }
    m_SearchIds = kept;
    if (!dropped.empty()) {
        ClampObjectCount();
    }
    return dropped;
}

void SearchPoolBlock::ClampObjectCount()
{
    // Caps the subset one below the entry count, so 5 with 3 entries becomes 2; with one entry the
    // cap is 0, which turns into the whole block, and -1 stays -1.
    m_ObjectCount = std::min(m_ObjectCount, static_cast<int>(m_SearchIds.size()) - 1);
    if (m_ObjectCount == 0) {
        m_ObjectCount = c_WholeBlock;
    }
}

void SearchPoolBlock::Save(zyn::XmlNode & node) const
{
    node.SetString("Name", m_Name);
    node.SetValue("UseSubSet", m_ObjectCount > 0);
    node.SetValue("ObjectCount", m_ObjectCount);
    if (m_Optional) {
        node.SetValue("Optional", true);
    }
    node.SetString("SearchIds", JoinSearchIds(m_SearchIds));
}

void SearchPoolBlock::Draw(const SearchPoolFilter * filter, const SearchPoolBlock & block, SearchIdList & output)
{
    for (const SearchId & id : block.m_SearchIds) {
        if (!filter || filter->Accept(id)) {
            output.push_back(id);
        }
    }
    if (block.m_ObjectCount <= 0) {
        return;
    }
    // The count applies to all of output, including entries it held before the call.
    while (output.size() > static_cast<std::size_t>(block.m_ObjectCount)) {
        output.erase(output.begin() + RandomScaledIndex(output.size()));
    }
}

int SearchPoolBlock::GetDrawnCount() const
{
    return m_ObjectCount > 0 ? m_ObjectCount : static_cast<int>(m_SearchIds.size());
}

} // namespace TarnelCore
