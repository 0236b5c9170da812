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
    if (text.empty()) {
        node.ThrowInvalidChildException(key);
    }
    return text;
}

void ListEntryNames(const LocationTreeEntry::Children & entries, std::vector<std::string> & names)
{
    for (const auto & entry : entries) {
        names.push_back(entry->GetName());
        ListEntryNames(entry->GetChildren(), names);
    }
}

} // namespace

const char * const LocationTree::c_DefaultPath = "xml/locations.xml";

void LocationTree::Load(const std::string & path)
{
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
    ListedNames listed;
    ReadEntries(*document, m_pRoot->GetChildren(), listed);
}

void LocationTree::ReadEntries(const zyn::XmlNode & node, LocationTreeEntry::Children & out, ListedNames & listed)
{
    for (zyn::RefCounterPtr<zyn::XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != "Location") {
            continue;
        }
        const std::string name = ReadRequiredText(*child, "Name");
        const std::string source = ReadRequiredText(*child, "Source");
        const auto first = listed.emplace(name, child->Where());
        if (!first.second) {
            zyn::DataMistakes::Report(child->Where() + ": the Location " + name + " is listed already (" +
                                      first.first->second + "); this one is left out.");
            continue;
        }
        const zyn::RefCounterPtr<LocationTreeEntry> entry = new LocationTreeEntry(name, source);
        ReadEntries(*child, entry->GetChildren(), listed);
        out.push_back(entry);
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
