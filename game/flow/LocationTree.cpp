/*
 * Loads the location catalogue into a tree using two passes over one document. ChooseEntries
 * records, for each name, the shallowest entry (the earliest among equals) together with its
 * number and place. ReadEntries then builds an entry only where an element is that keeper,
 * reporting and skipping the others along with everything nested below them. Both passes number
 * the Location elements in the same depth-first document order, and that shared numbering is what
 * matches an element to its keeper. SkipEntries keeps the numbering in step when a subtree is
 * dropped.
 */
#include "game/flow/LocationTree.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/XmlNode.h"
#include "game/services/GameDataSchemas.h"

namespace TarnelCore {
namespace {

std::string ReadRequiredText(const zyn::XmlNode & node, const char * key)
{
    const std::string text = node.GetString(key, std::string());
    // Absent and empty text are treated alike; both throw the node's invalid-child error.
    if (text.empty()) {
        node.ThrowInvalidChildException(key);
    }
    return text;
}

void ListEntryNames(const LocationTreeEntry::Children & entries, std::vector<std::string> & names)
{
    for (const auto & entry : entries) {
        names.push_back(entry->GetName());
        // Preorder: with box A holding level B, followed by box C, the names come out as A, B, C.
        ListEntryNames(entry->GetChildren(), names);
    }
}

// Counts the entries below one that is left out, so that the count stays in document order.
void SkipEntries(const zyn::XmlNode & node, int & counted)
{
    for (zyn::RefCounterPtr<zyn::XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() == "Location") {
            // This must count exactly as ChooseEntries does, nested elements included, or every
            // later element would be compared against the wrong keeper number.
            ++counted;
            SkipEntries(*child, counted);
        }
    }
}

} // namespace

const char * const LocationTree::c_DefaultPath = "xml/locations.xml";

void LocationTree::Load(const std::string & path)
{
    // Clearing first means a load that finds no document leaves an empty tree, not the previous
    // one.
    m_pRoot->GetChildren().clear();
    m_StartLocationName.clear();
    // Kept, like the settings that read the same document, so that the document is read and
    // checked once however many readers build a tree of it.
    zyn::RefCounterPtr<zyn::XmlNode> document;
    if (!zyn::CheckedXmlLoader::LoadEx(path.empty() ? c_DefaultPath : path, document, true,
                                       GameDataSchemas::LocationCatalogue())) {
        return;
    }
    m_StartLocationName = document->GetString("StartLocation", std::string());
    KeptEntries kept;
    int counted = 0;
    ChooseEntries(*document, 0, counted, kept);
    // The second pass restarts at 0 so that its numbers line up with those recorded by the first
    // pass.
    counted = 0;
    ReadEntries(*document, m_pRoot->GetChildren(), kept, counted);
}

void LocationTree::ChooseEntries(const zyn::XmlNode & node, int depth, int & counted, KeptEntries & kept)
{
    for (zyn::RefCounterPtr<zyn::XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != "Location") {
            continue;
        }
        const Kept entry{depth, counted++, child->Where()};
        // emplace leaves an existing keeper in place; only a strictly shallower repeat replaces
        // it. Example: A at depth 1 numbered 2, then A at depth 0 numbered 5, so the second
        // becomes the keeper; at equal depths the earlier one stays.
        const auto found = kept.emplace(ReadRequiredText(*child, "Name"), entry);
        if (!found.second && depth < found.first->second.depth) {
            found.first->second = entry;
        }
        ChooseEntries(*child, depth + 1, counted, kept);
    }
}

void LocationTree::ReadEntries(const zyn::XmlNode & node, LocationTreeEntry::Children & out, const KeptEntries & kept,
                               int & counted)
{
    for (zyn::RefCounterPtr<zyn::XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != "Location") {
            continue;
        }
        const std::string name = ReadRequiredText(*child, "Name");
        const std::string source = ReadRequiredText(*child, "Source");
        // at finds every name, because the first pass read the same required Name of every
        // Location element in the same document.
        const Kept & keeper = kept.at(name);
        const int entry = counted++;
        // A keeper with a smaller number came earlier in the document; a larger number means the
        // keeper appears later but sits higher in the tree.
        if (entry != keeper.entry) {
            const std::string said = keeper.entry < entry
                                         ? " is listed already (" + keeper.where + ")"
                                         : " is listed again nearer the top of the catalogue (" + keeper.where +
                                               "), which counts";
            zyn::DataMistakes::Report(child->Where() + ": the Location " + name + said + "; this one is left out.");
            // The skipped subtree's elements are still counted, so the numbers of the entries
            // after it keep matching the first pass.
            SkipEntries(*child, counted);
            continue;
        }
        const zyn::RefCounterPtr<LocationTreeEntry> tree = new LocationTreeEntry(name, source);
        ReadEntries(*child, tree->GetChildren(), kept, counted);
        out.push_back(tree);
    }
}

std::string GetStartLocationName()
{
    return zyn::EasySettings("locations")->GetString("StartLocation", std::string());
}

void ListLocationNames(std::vector<std::string> & names)
{
    LocationTree tree;
    tree.Load(std::string());
    ListEntryNames(tree.GetRoot().GetChildren(), names);
}

} // namespace TarnelCore
