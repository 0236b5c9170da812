/*
 * Ties the shared resource loader to a new temporary folder for the object's lifetime and writes
 * loose files beneath its GameData subfolder.
 */
#include "support/GameDataFolder.h"

#include "engine/resources/ResourceLoader.h"

#include "support/DataTree.h"

namespace zyn::test {

GameDataFolder::GameDataFolder()
{
    ResourceLoader::Instance().SetDataDirectory(m_Data.Path());
}

GameDataFolder::~GameDataFolder()
{
    // Cleared before m_Data's destructor deletes the folder.
    ResourceLoader::Instance().SetDataDirectory(std::string());
}

std::string GameDataFolder::Write(const std::string & relative, const std::string & bytes) const
{
    return WriteTreeFile(m_Data, "GameData/" + relative, bytes);
}

std::string TextDocument(const std::string & body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Texts>" + body + "</Texts>\n";
}

} // namespace zyn::test
