/*
 * Reads a help XML file once, at construction, into a map from identifier to topic and prepared
 * message. FindHelp then answers lookups from that map without touching the file again. Both
 * constructors go through Load, which clears the map first.
 */
#include "engine/resources/XmlHelpLoader.h"

#include "engine/resources/TextMacros.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

namespace zyn {
namespace {

// This is the default path. For an application named Game in /opt/game it gives
// "/opt/game/Game.Help.xml".
std::string OwnHelpFilePath()
{
    DirectoryFinder & finder = FileSystem::Instance().GetDirectoryFinder();
    return finder.GetApplicationDirectory() + "/" + finder.GetApplicationName() + ".Help.xml";
}

} // namespace

XmlHelpLoader::XmlHelpLoader()
{
    Load(OwnHelpFilePath());
}

XmlHelpLoader::XmlHelpLoader(const std::string & path)
{
    Load(path);
}

bool XmlHelpLoader::FindHelp(const std::string & id, std::string & topic, std::string & message) const
{
    const auto item = m_Items.find(id);
    if (item == m_Items.end()) {
        return false;
    }
    topic = item->second.topic;
    message = item->second.message;
    return true;
}

void XmlHelpLoader::Load(const std::string & path)
{
    m_Items.clear();
    RefCounterPtr<XmlNode> root;
    XmlFactory::LoadFromFile(path, root);
    if (root->GetName() != "HelpFile") {
        return;
    }
    for (RefCounterPtr<XmlNode> item = root->GetFirstChild(); item; item = item->GetNextSibling()) {
        if (item->GetName() != "HelpItem") {
            continue;
        }
        const std::string id = item->GetString("Id", std::string());
        // Items without an Id are skipped. For a repeated Id the first item wins, because later
        // ones find the key already taken.
        if (id.empty() || m_Items.count(id) != 0) {
            continue;
        }
        // A missing Topic falls back to "Help", and a missing Message to an empty text before
        // PrepareText runs.
        m_Items[id] = Entry{item->GetString("Topic", "Help"), PrepareText(item->GetString("Message", std::string()))};
    }
}

} // namespace zyn
