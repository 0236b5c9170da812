#pragma once

#include "game/search/SearchPoolBaseHOTask.h"

namespace TarnelCore {

// A list task: one search pool from which the list of a playthrough is drawn. Word and
// picture lists differ only in their type.
class SearchPoolHOTask : public SearchPoolBaseHOTask {
public:
    // The "SearchPool" child, which a list task needs (its lack throws the XML node error);
    // the text node is not used.
    void Load(const zyn::XmlNode & taskNode, const zyn::XmlNode & textNode) override;
    // A new "SearchPool" child.
    void Save(zyn::XmlNode & taskNode, zyn::XmlNode & textNode) const override;
    void GetSearchPool(SearchPool & pool) const override { pool = m_Pool; }

    SearchPool & GetPool() { return m_Pool; }

private:
    SearchPool m_Pool;
};

} // namespace TarnelCore
