#include "engine/particles/magic/MP_Platform_WRAP.h"

#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"

namespace zyn {

MP_Platform_WRAP::MP_Platform_WRAP()
{
    FileSystem & files = FileSystem::Instance();
    try {
        const std::string root = ApplicationDataStorage::Instance().GetRootDirectory();
        files.CreateFolder(root);
        m_Folder = files.CreatePrivateFolder(root + "/ParticleSnapshots.");
    } catch (const Exception &) {
        // Without a folder the library simulates its start-up at every restart instead.
        m_Folder.clear();
    }
}

MP_Platform_WRAP::~MP_Platform_WRAP()
{
    if (m_Folder.empty()) {
        return;
    }
    try {
        FileSystem::Instance().RemoveFolder(m_Folder);
    } catch (const Exception &) {
    }
}

void MP_Platform_WRAP::RemoveFile(const std::string & path)
{
    try {
        FileSystem::Instance().RemoveFile(path);
    } catch (const Exception &) {
    }
}

bool MP_Platform_WRAP::IsFileExist(const std::string & path)
{
    return FileSystem::Instance().IsExist(path);
}

} // namespace zyn
