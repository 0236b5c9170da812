/*
 * Reads and writes a word task's blocks and their wordings from two parallel XML trees. The task
 * node holds "SearchTask…" children, each with a "SearchBlock"; the text node holds children of
 * the same names with "Plural" and "Singular" maps. Load keeps m_Blocks, m_PluralTexts and
 * m_SingularTexts the same length, index for index, and Save walks all three together by that
 * index.
 */
#include "game/search/WordTaskHOTask.h"

#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char * const c_SearchTaskPrefix = "SearchTask";

// A missing key leaves texts untouched; a repeated child name overwrites the string read for it
// earlier.
void ReadTexts(const zyn::XmlNode & searchTask, const char * key, WordTaskHOTask::Texts & texts)
{
    zyn::RefCounterPtr<zyn::XmlNode> node;
    if (!searchTask.GetChild(key, node)) {
        return;
    }
    for (zyn::RefCounterPtr<zyn::XmlNode> entry = node->GetFirstChild(); entry; entry = entry->GetNextSibling()) {
        texts[entry->GetName()] = entry->GetString();
    }
}

// The key is added even for an empty map, so each saved task gets both its Plural and its Singular
// node.
void WriteTexts(zyn::XmlNode & searchTask, const char * key, const WordTaskHOTask::Texts & texts)
{
    zyn::RefCounterPtr<zyn::XmlNode> node;
    searchTask.AddChild(key, node);
    for (const auto & text : texts) {
        zyn::RefCounterPtr<zyn::XmlNode> entry;
        node->AddChild(text.first, entry);
        entry->SetString(text.second);
    }
}

} // namespace

std::string FormatSearchTaskName(int number)
{
    return c_SearchTaskPrefix + zyn::ToXml(number);
}

void WordTaskHOTask::Load(const zyn::XmlNode & taskNode, const zyn::XmlNode & textNode)
{
    // Clearing first lets Load run again on the same task without keeping blocks or texts of an
    // earlier read.
    m_Blocks.clear();
    m_PluralTexts.clear();
    m_SingularTexts.clear();
    m_RandomSubSet = taskNode.GetValue("RandomSubSet", -1);
    // Counts only the optional blocks, because RandomSubSet picks among those and is capped to
    // their number below.
    int optionalBlocks = 0;
    for (zyn::RefCounterPtr<zyn::XmlNode> task = taskNode.GetFirstChild(); task; task = task->GetNextSibling()) {
        const std::string name = task->GetName();
        zyn::RefCounterPtr<zyn::XmlNode> blockNode;
        // Compares the first ten characters, the length of "SearchTask", so "SearchTask3" and
        // "SearchTaskExtra" both pass; a matching child without a SearchBlock is skipped together
        // with its texts.
        if (name.compare(0, 10, c_SearchTaskPrefix) != 0 || !task->GetChild("SearchBlock", blockNode)) {
            continue;
        }
        const zyn::RefCounterPtr<SearchPoolBlock> block = new SearchPoolBlock;
        block->Load(*blockNode);
        m_Blocks.push_back(block);
        optionalBlocks += block->IsOptional() ? 1 : 0;
        Texts plural;
        Texts singular;
        zyn::RefCounterPtr<zyn::XmlNode> texts;
        if (textNode.GetChild(name, texts)) {
            ReadTexts(*texts, "Plural", plural);
            ReadTexts(*texts, "Singular", singular);
        } else {
            zyn::DataMistakes::Report(textNode.Where() + ": " + textNode.GetName() + " has no " + name +
                                      " beside its other texts; the block of " + name + " shows no texts of its own.");
        }
        // Empty maps are pushed too, so that the text vectors keep the same index as m_Blocks.
        m_PluralTexts.push_back(plural);
        m_SingularTexts.push_back(singular);
    }
    // With 2 optional blocks, a RandomSubSet of 3 becomes 2 and -1 stays -1.
    m_RandomSubSet = std::min(m_RandomSubSet, optionalBlocks);
    if (m_Blocks.empty()) {
        // Nothing to find: the panel stays empty and the level can never be solved.
        zyn::RefCounterPtr<zyn::XmlNode> level;
        // Names the owning level in the report only when the task node has a parent.
        const std::string owner = taskNode.GetParent(level) ? " of " + level->GetName() : std::string();
        zyn::DataMistakes::Report(taskNode.Where() + ": the " + taskNode.GetName() + owner +
                                  " is a wordtask without any SearchTask that holds a SearchBlock; its panel "
                                  "lists nothing and the level never ends.");
    }
}

void WordTaskHOTask::Save(zyn::XmlNode & taskNode, zyn::XmlNode & textNode) const
{
    taskNode.SetValue("RandomSubSet", m_RandomSubSet);
    for (std::size_t i = 0; i < m_Blocks.size(); ++i) {
        // The first block is saved as "SearchTask1".
        const std::string name = FormatSearchTaskName(static_cast<int>(i + 1));
        zyn::RefCounterPtr<zyn::XmlNode> task;
        taskNode.AddChild(name, task);
        zyn::RefCounterPtr<zyn::XmlNode> block;
        task->AddChild("SearchBlock", block);
        m_Blocks[i]->Save(*block);
        zyn::RefCounterPtr<zyn::XmlNode> texts;
        textNode.AddChild(name, texts);
        WriteTexts(*texts, "Plural", m_PluralTexts[i]);
        WriteTexts(*texts, "Singular", m_SingularTexts[i]);
    }
}

SearchPoolBlock * WordTaskHOTask::GetBlock(int index) const
{
    // Negatives are rejected before the cast, which would otherwise turn them into huge unsigned
    // indices.
    if (index < 0 || static_cast<std::size_t>(index) >= m_Blocks.size()) {
        return nullptr;
    }
    return m_Blocks[index].Get();
}

} // namespace TarnelCore
