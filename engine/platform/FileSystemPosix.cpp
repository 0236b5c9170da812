#include "engine/platform/FileSystemPosix.h"

#include "engine/platform/DataHomeFolderPosix.h"
#include "engine/platform/DirectoryEnumeratorPosix.h"
#include "engine/platform/FileStreamStdIO.h"
#include "engine/platform/FolderWalk.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/SafeFileSaver.h"
#include "engine/runtime/StreamError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zyn::impl {
namespace {

[[noreturn]] void ThrowPathError(const std::string & lead, const std::string & path, int error)
{
    ThrowStreamError(lead, path, DataHomeFolder::Explain(path, error));
}

[[noreturn]] void ThrowTwoPathError(const std::string & lead, const std::string & from, const std::string & to,
    const std::string & detail)
{
    throw Exception(lead + " from \"" + from + "\" to \"" + to + "\". " + detail, detail);
}

// Every path goes to the system as DataHomeFolder locates it, so that the data home the game
// locked is the one its files are in however its path has been changed meanwhile.
bool GetLinkInfo(const std::string & path, struct stat & info)
{
    return DataHomeFolderPosix::Examine(path, info, AT_SYMLINK_NOFOLLOW);
}

struct stat GetInfo(const std::string & path)
{
    struct stat info {};
    if (!DataHomeFolderPosix::Examine(path, info, 0)) {
        ThrowPathError("Error getting file or directory attributes", path, errno);
    }
    return info;
}

int Unlink(const std::string & path, int flags)
{
    return DataHomeFolderPosix::Remove(path, flags);
}

int MakeFolder(const std::string & path)
{
    return DataHomeFolderPosix::MakeFolder(path);
}

// rename(2) would silently replace an existing target; a move never does.
int MoveWithoutReplacing(const std::string & from, const std::string & to)
{
    const int result = DataHomeFolderPosix::Move(from, to, RENAME_NOREPLACE);
    if (result == 0 || errno != EINVAL) {
        return result;
    }
    // The file system cannot refuse replacing by itself.
    struct stat info {};
    if (GetLinkInfo(to, info)) {
        errno = EEXIST;
        return -1;
    }
    return DataHomeFolderPosix::Move(from, to, 0);
}

bool StartsWithNoCase(const std::string & text, const std::string & prefix)
{
    return text.size() >= prefix.size() && CharConv::ToLower(text.substr(0, prefix.size())) == prefix;
}

} // namespace

bool FileSystemPosix::IsExist(const std::string & path)
{
    struct stat info {};
    return GetLinkInfo(path, info);
}

bool FileSystemPosix::IsDirectory(const std::string & path)
{
    return S_ISDIR(GetInfo(path).st_mode);
}

bool FileSystemPosix::IsHidden(const std::string & path)
{
    struct stat info {};
    if (!GetLinkInfo(path, info)) {
        ThrowPathError("Error getting file or directory attributes", path, errno);
    }
    std::string name;
    FilePath::SplitPath(path, nullptr, &name);
    return !name.empty() && name[0] == '.';
}

bool FileSystemPosix::IsRegularFile(const std::string & path)
{
    struct stat info {};
    return DataHomeFolderPosix::Examine(path, info, 0) && S_ISREG(info.st_mode);
}

bool FileSystemPosix::GetModificationStamp(const std::string & path, std::int64_t & stamp)
{
    struct stat info {};
    if (!DataHomeFolderPosix::Examine(path, info, 0)) {
        return false;
    }
    stamp = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

std::string FileSystemPosix::FindExtension(const std::string & path, bool files, bool directories)
{
    if (!files && !directories) {
        return "";
    }
    std::string folder;
    std::string name;
    FilePath::SplitPath(path, &folder, &name);
    if (folder.empty() && !path.empty() && (path[0] == '/' || path[0] == '\\')) {
        folder = "/";
    }
    std::vector<RefCounterPtr<DirectoryEntry>> entries;
    if (!DirectoryEnumeratorPosix::List(folder.empty() ? "." : folder, entries)) {
        return "";
    }
    // Names compare without regard to case, as resource names do; the listing order decides
    // between names that differ only in case.
    const std::string prefix = CharConv::ToLower(name) + ".";
    for (const RefCounterPtr<DirectoryEntry> & entry : entries) {
        const bool wanted = entry->m_IsDirectory ? directories : files;
        if (wanted && StartsWithNoCase(entry->m_Name, prefix)) {
            std::string extension;
            FilePath::SplitName(entry->m_Name, nullptr, &extension);
            return extension;
        }
    }
    return "";
}

void FileSystemPosix::OpenInputStream(const std::string & path, RefCounterPtr<InputRandomAccessStream> & out)
{
    out = new FileStreamStdIO(path, "rb");
}

void FileSystemPosix::OpenOutputStream(const std::string & path, bool overwrite,
    RefCounterPtr<OutputRandomAccessStream> & out)
{
    out = new FileStreamStdIO(path, overwrite ? "wb" : "ab");
}

void FileSystemPosix::RemoveFile(const std::string & path)
{
    if (IsExist(path) && Unlink(path, 0) != 0) {
        ThrowPathError("Error removing file", path, errno);
    }
}

std::string FileSystemPosix::CreatePrivateFolder(const std::string & prefix)
{
    // Through the held data home, as every folder of it is made: a path swapped meanwhile
    // cannot lead the new folder elsewhere.
    std::string made;
    if (DataHomeFolderPosix::MakePrivateFolder(prefix, made) != 0) {
        ThrowPathError("Error creating directory", prefix, errno);
    }
    return made;
}

void FileSystemPosix::CreateFolder(const std::string & path)
{
    // Inside the held data home only the levels inside it are made: the folder held is there
    // whatever its path now leads to, and a folder made on its old path would be a stray one.
    const bool inside = DataHomeFolderPosix::Locate(path).inside;
    const auto createLevel = [this, inside](const std::string & level) {
        if (level.empty() || (inside && !DataHomeFolderPosix::Locate(level).inside) || IsExist(level)) {
            return;
        }
        // Another process may have made it meanwhile; that is as good as making it.
        if (MakeFolder(level) != 0 && !(errno == EEXIST && IsDirectory(level))) {
            ThrowPathError("Error creating directory", level, errno);
        }
    };
    // The prefix before the first separator of an absolute path is empty and skipped.
    for (std::size_t separator = path.find_first_of("/\\"); separator != std::string::npos;
         separator = path.find_first_of("/\\", separator + 1)) {
        createLevel(path.substr(0, separator));
    }
    createLevel(path);
}

void FileSystemPosix::RemoveFolder(const std::string & path)
{
    struct stat info {};
    if (!GetLinkInfo(path, info)) {
        return;
    }
    // A link to a folder goes, never what it points to.
    if (S_ISLNK(info.st_mode)) {
        RemoveFile(path);
        return;
    }
    const int folder = DataHomeFolderPosix::OpenFolder(path);
    if (folder < 0) {
        ThrowPathError("Error enumerating directory", path, errno);
    }
    // What is mounted there is not the folder's to empty: it stays, and so does the folder.
    if (FolderWalk::IsMountRoot(folder)) {
        ::close(folder);
        ThrowPathError("Error removing directory", path, EBUSY);
    }
    // Each folder is walked once, by its handle: a path from the data home for every entry
    // would cost a deep tree the square of its depth in opens. The walk goes on past what
    // cannot be removed, and the first failure is said.
    const FolderWalk walk(
        [](int parent, const std::string & name, const struct stat &) {
            return ::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT;
        },
        [](int parent, const std::string & name) {
            return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
        },
        false);
    std::string failed;
    FolderWalk::e_Step step = FolderWalk::e_Step::Walking;
    const bool walked = walk.Run(folder, failed, &step);
    const int error = errno;
    ::close(folder);
    if (!walked) {
        const char * lead = step == FolderWalk::e_Step::Entry    ? "Error removing file"
                            : step == FolderWalk::e_Step::Folder ? "Error removing directory"
                                                                 : "Error enumerating directory";
        ThrowStreamError(lead, failed.empty() ? path : path + "/" + failed, SystemErrorText(error));
    }
    if (Unlink(path, AT_REMOVEDIR) != 0) {
        ThrowPathError("Error removing directory", path, errno);
    }
}

void FileSystemPosix::EnumerateFolder(const std::string & path, RefCounterPtr<DirectoryEnumerator> & out)
{
    out = new DirectoryEnumeratorPosix(path);
}

void FileSystemPosix::Move(const std::string & from, const std::string & to)
{
    const int result = MoveWithoutReplacing(from, to);
    if (result == 0) {
        return;
    }
    const int error = errno;
    struct stat info {};
    if (error == EXDEV && GetLinkInfo(from, info) && S_ISREG(info.st_mode)) {
        // Across devices a file is copied and the original removed; folders are refused.
        CopyFile(from, to, false);
        RemoveFile(from);
        return;
    }
    ThrowTwoPathError("Error moving file or directory", from, to, SystemErrorText(error));
}

void FileSystemPosix::CopyFile(const std::string & from, const std::string & to, bool overwrite)
{
    if (!overwrite && IsExist(to)) {
        ThrowTwoPathError("Error copying file", from, to, SystemErrorText(EEXIST));
    }
    try {
        RefCounterPtr<InputRandomAccessStream> source;
        OpenInputStream(from, source);
        // Written through the safe saver, so that a failed copy never leaves a half-written
        // target in place of the old one.
        SafeFileSaver::Save(to, [&source](OutputRandomAccessStream & target) {
            std::vector<unsigned char> buffer(1u << 16);
            unsigned read = 0;
            do {
                source->Read(buffer.data(), static_cast<unsigned>(buffer.size()), read);
                if (read > 0) {
                    target.Write(buffer.data(), read);
                }
            } while (read == buffer.size());
        });
    } catch (const QuitException &) {
        throw;
    } catch (const Exception & e) {
        ThrowTwoPathError("Error copying file", from, to, e.GetErrorMessage());
    }
}

} // namespace zyn::impl

namespace zyn {

void OpenOutputFileStream(std::ofstream & stream, const std::string & path, std::ios_base::openmode mode,
    std::string * why)
{
    const int flags = O_WRONLY | O_CREAT | ((mode & std::ios_base::app) != 0 ? O_APPEND : 0) |
                      ((mode & std::ios_base::trunc) != 0 ? O_TRUNC : 0);
    std::string reason;
    const int file = DataHomeFolderPosix::Open(path, flags, reason);
    if (file >= 0) {
        // The stream opens the very file checked, through the descriptor's own entry, which
        // leads to it whatever its name leads to by now.
        stream.open("/proc/self/fd/" + std::to_string(file), mode | std::ios_base::out);
        ::close(file);
        if (!stream.is_open()) {
            reason = "The file could not be opened again through its descriptor.";
        }
    }
    if (why) {
        *why = reason;
    }
    if (stream.is_open()) {
        stream.clear();
    } else {
        stream.setstate(std::ios_base::failbit);
    }
}

std::string ResolveLinks(const std::string & path)
{
    char * resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        return std::string();
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

} // namespace zyn
