#include "engine/runtime/SystemDataStorage.h"

#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

namespace zyn {

SystemDataStorage & SystemDataStorage::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<SystemDataStorage>();
}

SystemDataStorage::SystemDataStorage()
{
    try {
        XmlFactory::LoadFromFile(GetDataFilePath(), m_Root);
    } catch (const Exception &) {
        // Logged by the exception; the data starts afresh and the next save replaces the file.
        XmlFactory::CreateNewRoot("system", m_Root);
    }
}

SystemDataStorage::~SystemDataStorage() = default;

std::string SystemDataStorage::GetDataFilePath()
{
    return ApplicationDataStorage::Instance().GetProgramDataDirectory() + "/system.dat";
}

void SystemDataStorage::Save()
{
    try {
        const std::string path = GetDataFilePath();
        std::string folder;
        FilePath::SplitPath(path, &folder, nullptr);
        FileSystem::Instance().CreateFolder(folder);
        XmlFactory::SaveToFile(path, *m_Root);
    } catch (const Exception &) {
        // Logged by the exception; machine data is a cache that the engine can do without.
    }
}

} // namespace zyn
