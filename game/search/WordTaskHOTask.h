#pragma once

#include "game/search/SearchPoolBaseHOTask.h"

#include <map>
#include <string>
#include <vector>

namespace TarnelCore {

// "SearchTask" followed by the number.
std::string FormatSearchTaskName(int number);

// A sequence of search tasks, each one block of objects with its singular and plural
// wordings. Of the optional blocks, RandomSubSet are kept in a playthrough (all when it is
// below 1).
class WordTaskHOTask : public SearchPoolBaseHOTask {
public:
    using Texts = std::map<std::string, std::string>;

    int GetTaskType() const override { return WordTask; }
    // The "SearchTask..." children that hold a "SearchBlock", with the wordings of the text
    // node's element of the same name.
    void Load(const zyn::XmlNode & taskNode, const zyn::XmlNode & textNode) override;
    // The search tasks numbered from 1, whatever names they were read with.
    void Save(zyn::XmlNode & taskNode, zyn::XmlNode & textNode) const override;
    void GetSearchPool(SearchPool & pool) const override { pool.blocks = m_Blocks; }

    // Null for an index that is not below the number of blocks.
    SearchPoolBlock * GetBlock(int index) const;
    const SearchPoolBlocks & GetBlocks() const { return m_Blocks; }
    const std::vector<Texts> & GetPluralTexts() const { return m_PluralTexts; }
    const std::vector<Texts> & GetSingularTexts() const { return m_SingularTexts; }
    int GetRandomSubSet() const { return m_RandomSubSet; }

private:
    SearchPoolBlocks m_Blocks;
    std::vector<Texts> m_PluralTexts;
    std::vector<Texts> m_SingularTexts;
    int m_RandomSubSet = -1;
};

} // namespace TarnelCore
