/*
 * Loads a search pool from level XML and draws a list of search ids from it. Load reads each
 * SearchBlock in order and warns about ids that earlier blocks already listed. It then reads
 * TotalCount, which defaults to the sum of the blocks' drawn counts, and Shuffle, which defaults
 * to true. BuildList joins each block's draw, passed through the optional filter, and shuffles the
 * result when the pool asks for it.
 */
#include "game/search/SearchPool.h"

#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "game/search/SearchRandom.h"

namespace TarnelCore {

namespace {

// An object asked for twice is found only once, so its level could never end.
void WarnOfRepeatedIds(const zyn::XmlNode & pool, int number, const SearchIdList & repeated)
{
    for (const SearchId & id : repeated) {
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                                  "xml/levels.xml: the SearchIds entry '" + id.ToString() + "' of SearchBlock " +
                                      zyn::ToXml(number) + " of " + pool.GetPath() +
                                      " is listed before in the pool; it is left out, as an object is found once.");
    }
}

// A total above what the blocks list cannot be reached from them: named with its file and
// line, as a number that does not fit what it counts.
void WarnOfUnreachableTotal(const zyn::XmlNode & pool, int total, int listed)
{
    zyn::RefCounterPtr<zyn::XmlNode> count;
    // No report is made when the blocks list nothing, when the total is reachable, or when no
    // TotalCount node exists to point at.
    if (listed == 0 || total <= listed || !pool.GetChild("TotalCount", count)) {
        return;
    }
    zyn::DataMistakes::Report(zyn::ValueMistake(*count, count->GetString(),
                                                "a count of at most the " + zyn::ToXml(listed) +
                                                    " objects that its SearchBlocks list",
                                                "the list holds no more than those"));
}

} // namespace

void SearchPool::Load(const zyn::XmlNode & node)
{
    SearchIdList listed;
    int number = 0;
    for (zyn::RefCounterPtr<zyn::XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() == "SearchBlock") {
            const zyn::RefCounterPtr<SearchPoolBlock> block = new SearchPoolBlock;
            block->Load(*child);
            // number counts SearchBlock children from 1, as the warning names them.
            WarnOfRepeatedIds(node, ++number, block->DropListed(listed));
            blocks.push_back(block);
        }
    }
    // Read after every block is loaded, because its default is the blocks' total.
    totalCount = node.GetValue("TotalCount", GetObjectTotal());
    WarnOfUnreachableTotal(node, totalCount, GetObjectTotal());
    shuffle = node.GetValue("Shuffle", true);
}

void SearchPool::Save(zyn::XmlNode & node) const
{
    node.SetValue("TotalCount", totalCount);
    // Shuffle is written only when false, matching Load's default of true.
    if (!shuffle) {
        node.SetValue("Shuffle", false);
    }
    for (const auto & block : blocks) {
        zyn::RefCounterPtr<zyn::XmlNode> child;
        node.AddChild("SearchBlock", child);
        block->Save(*child);
    }
}

int SearchPool::GetObjectTotal() const
{
    int total = 0;
    for (const auto & block : blocks) {
        total += block->GetDrawnCount();
    }
    return total;
}

void SearchPool::BuildList(const SearchPool & pool, SearchIdList & output, const SearchPoolFilter * filter)
{
    for (const auto & block : pool.blocks) {
        SearchIdList drawn;
        SearchPoolBlock::Draw(filter, *block, drawn);
        output.insert(output.end(), drawn.begin(), drawn.end());
    }
    // An empty list is left as it is.
    if (pool.shuffle && !output.empty()) {
        RandomShuffle(output);
    }
}

} // namespace TarnelCore
