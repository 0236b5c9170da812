#include "engine/particles/magic/MP_Platform_WRAP.h"

#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DirectoryEnumerator.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"

namespace zyn {

namespace {

constexpr const char * c_FolderPrefix = "ParticleSnapshots.";

// Folders that a run which ended without cleaning up left behind; one game runs at a time on
// an application-data folder. One that cannot go (something mounted in it) keeps what is
// left of it, which the failure's own record says, and keeps neither the others nor the new
// folder from being made.
void RemoveLeftovers(FileSystem & files, const std::string & root)
{
    RefCounterPtr<DirectoryEnumerator> entries;
    files.EnumerateFolder(root, entries);
    RefCounterPtr<DirectoryEntry> entry;
    while (entries->GetNext(entry)) {
        if (!entry->m_IsDirectory || entry->m_Name.rfind(c_FolderPrefix, 0) != 0) {
            continue;
        }
        try {
            files.RemoveFolder(entry->m_Path);
        } catch (const Exception &) {
        }
    }
}

} // namespace

MP_Platform_WRAP::MP_Platform_WRAP()
{
    FileSystem & files = FileSystem::Instance();
    try {
        const std::string root = ApplicationDataStorage::Instance().GetRootDirectory();
        files.CreateFolder(root);
        RemoveLeftovers(files, root);
        m_Folder = files.CreatePrivateFolder(root + "/" + c_FolderPrefix);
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
