/*
 * Declares the POSIX file system service, a singleton that only FrameworkSingletonFactory can
 * construct. Its methods send every path through DataHomeFolderPosix and open files as
 * FileStreamStdIO. Moves never replace an existing target, and across devices a regular file is
 * copied and then removed. Folders are emptied with FolderWalk, and anything mounted inside them
 * is left in place.
 */
#pragma once

#include "engine/platform/DirectoryFinderPosix.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkSingleton.h"

namespace zyn::impl {

// The file system on POSIX calls. Paths are UTF-8 and go to the system as they are.
class FileSystemPosix : public FrameworkSingleton, public FileSystem {
public:
    bool IsExist(const std::string & path) override;
    bool IsDirectory(const std::string & path) override;
    bool IsHidden(const std::string & path) override;
    bool IsRegularFile(const std::string & path) override;
    bool GetModificationStamp(const std::string & path, std::int64_t & stamp) override;
    std::string FindExtension(const std::string & path, bool files, bool directories) override;
    void OpenInputStream(const std::string & path, RefCounterPtr<InputRandomAccessStream> & out) override;
    void OpenOutputStream(const std::string & path, bool overwrite,
        RefCounterPtr<OutputRandomAccessStream> & out) override;
    void RemoveFile(const std::string & path) override;
    void CreateFolder(const std::string & path) override;
    std::string CreatePrivateFolder(const std::string & prefix) override;
    void RemoveFolder(const std::string & path) override;
    void EnumerateFolder(const std::string & path, RefCounterPtr<DirectoryEnumerator> & out) override;
    // Fails when the target exists; across devices only a regular file can move, copied first and
    // then removed.
    void Move(const std::string & from, const std::string & to) override;
    DirectoryFinder & GetDirectoryFinder() override { return m_DirectoryFinder; }
    // Without overwrite, an existing target is refused; the copy goes through the safe saver, so a
    // failed copy leaves the old target intact.
    void CopyFile(const std::string & from, const std::string & to, bool overwrite) override;

private:
    friend class zyn::FrameworkSingletonFactory;
    FileSystemPosix() = default;

    // Handed out by reference from GetDirectoryFinder, so it lives exactly as long as the service.
    DirectoryFinderPosix m_DirectoryFinder;
};

} // namespace zyn::impl
