#include "engine/runtime/SafeFileSaver.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FileStreamStdIO.h"
#include "engine/runtime/StreamError.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace zyn {
namespace {

std::string FolderOf(const std::string & path)
{
    std::string folder;
    FilePath::SplitPath(path, &folder, nullptr);
    if (!folder.empty()) {
        return folder;
    }
    return !path.empty() && path[0] == '/' ? "/" : ".";
}

// Makes the rename itself durable. File systems that cannot sync a folder (EINVAL) keep
// the rename as they can.
void SyncFolder(const std::string & path)
{
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        impl::ThrowStreamError("Error saving file", path, impl::SystemErrorText(errno));
    }
    const int result = ::fsync(folder);
    const int error = errno;
    ::close(folder);
    if (result != 0 && error != EINVAL) {
        impl::ThrowStreamError("Error saving file", path, impl::SystemErrorText(error));
    }
}

// The process's file-creation mask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t CreationMask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        }
    }
    return 022;
}

// The replacement keeps the access rights of the file it replaces (a private file stays
// private); a new file gets those that creating it directly would give. mkstemp's own are
// private.
void SetPermissions(const std::string & path, int temporary)
{
    struct stat info {};
    const bool replaces = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    const mode_t mode = replaces ? (info.st_mode & 07777) : (0666 & ~CreationMask());
    if (::fchmod(temporary, mode) != 0) {
        impl::ThrowStreamError("Error saving file", path, impl::SystemErrorText(errno));
    }
}

// A new file of a name no other file of the folder has (so that no file is ever overwritten
// by a temporary one), opened for writing.
RefCounterPtr<impl::FileStreamStdIO> CreateTemporary(const std::string & path, std::string & temporary)
{
    std::string name = path + SafeFileSaver::c_TemporaryMark + "XXXXXX";
    const int descriptor = ::mkostemp(&name[0], O_CLOEXEC);
    if (descriptor < 0) {
        impl::ThrowStreamError("Error saving file", path, impl::SystemErrorText(errno));
    }
    temporary = name;
    std::FILE * file = ::fdopen(descriptor, "wb");
    if (!file) {
        const int error = errno;
        ::close(descriptor);
        impl::ThrowStreamError("Error saving file", path, impl::SystemErrorText(error));
    }
    RefCounterPtr<impl::FileStreamStdIO> stream = new impl::FileStreamStdIO(file, temporary);
    SetPermissions(path, descriptor);
    return stream;
}

// A name this saver gives its temporary files: the mark followed by mkstemp's six characters.
bool IsTemporaryName(const std::string & name)
{
    const std::size_t mark = name.rfind(SafeFileSaver::c_TemporaryMark);
    const std::size_t suffix = mark + std::strlen(SafeFileSaver::c_TemporaryMark);
    if (mark == std::string::npos || mark == 0 || name.size() != suffix + 6) {
        return false;
    }
    for (std::size_t i = suffix; i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

void SafeFileSaver::Save(const std::string & path, const Writer & writer)
{
    CheckReadable(path);
    std::string temporary;
    try {
        RefCounterPtr<impl::FileStreamStdIO> stream = CreateTemporary(path, temporary);
        writer(*stream);
        stream->Sync();
        stream->Close();
    } catch (...) {
        if (!temporary.empty()) {
            ::unlink(temporary.c_str());
        }
        throw;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        impl::ThrowStreamError("Error saving file", path, impl::SystemErrorText(error));
    }
    SyncFolder(path);
}

void SafeFileSaver::CheckReadable(const std::string & path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor >= 0) {
        ::close(descriptor);
        return;
    }
    const int error = errno;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Nothing there, or nothing that can be known to be there: a save reports its own
        // failure then.
        return;
    }
    std::string name;
    FilePath::SplitPath(path, nullptr, &name);
    const std::string why = " cannot be opened: " + impl::SystemErrorText(error) + " It is kept as it is.";
    throw Exception("The file \"" + path + "\"" + why, "The file \"" + name + "\"" + why);
}

unsigned SafeFileSaver::RemoveStaleTemporaries(const std::string & folder)
{
    DIR * listing = ::opendir(folder.c_str());
    if (!listing) {
        return 0;
    }
    unsigned removed = 0;
    std::vector<std::string> subfolders;
    while (const dirent * entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (name == "." || name == ".." || ::lstat(path.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            subfolders.push_back(path);
        } else if (S_ISREG(info.st_mode) && IsTemporaryName(name) && ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(listing);
    for (const std::string & subfolder : subfolders) {
        removed += RemoveStaleTemporaries(subfolder);
    }
    return removed;
}

} // namespace zyn
