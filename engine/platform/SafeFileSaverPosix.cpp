#include "engine/runtime/SafeFileSaver.h"

#include "engine/platform/DataHomeFolderPosix.h"
#include "engine/platform/FileStreamStdIO.h"
#include "engine/platform/FolderWalk.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/StreamError.h"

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

// The folder that holds a file, open, and the file's name in it: a save writes, renames and
// syncs through this one folder, reached as every path of the data home is
// (DataHomeFolder), so that it cannot end in another folder that has taken its path meanwhile.
class SaveFolder {
public:
    explicit SaveFolder(const std::string & path) : m_Path(path)
    {
        std::string folder;
        FilePath::SplitPath(path, &folder, &m_Name);
        if (folder.empty() && !path.empty() && path[0] == '/') {
            folder = "/";
        }
        m_Descriptor = DataHomeFolderPosix::OpenFolder(folder.empty() ? "." : folder);
        if (m_Descriptor < 0) {
            Fail(errno);
        }
    }
    ~SaveFolder() { ::close(m_Descriptor); }
    SaveFolder(const SaveFolder &) = delete;
    SaveFolder & operator=(const SaveFolder &) = delete;

    int Get() const { return m_Descriptor; }
    const std::string & Name() const { return m_Name; }
    [[noreturn]] void Fail(int error) const
    {
        impl::ThrowStreamError("Error saving file", m_Path, DataHomeFolder::Explain(m_Path, error));
    }

    // Makes the rename itself durable. File systems that cannot sync a folder (EINVAL) keep
    // the rename as they can.
    void Sync() const
    {
        if (::fsync(m_Descriptor) != 0 && errno != EINVAL) {
            Fail(errno);
        }
    }

private:
    std::string m_Path;
    std::string m_Name;
    int m_Descriptor = -1;
};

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
// private); a new file gets those that creating it directly would give. The temporary file's
// own are private.
void SetPermissions(const SaveFolder & folder, int temporary)
{
    struct stat info {};
    const bool replaces = ::fstatat(folder.Get(), folder.Name().c_str(), &info, 0) == 0 && S_ISREG(info.st_mode);
    const mode_t mode = replaces ? (info.st_mode & 07777) : (0666 & ~CreationMask());
    if (::fchmod(temporary, mode) != 0) {
        folder.Fail(errno);
    }
}

// A new file of a name no other file of the folder has (so that no file is ever overwritten
// by a temporary one), opened for writing; its name in the folder goes to temporary.
RefCounterPtr<impl::FileStreamStdIO> CreateTemporary(const SaveFolder & folder, const std::string & path,
    std::string & temporary)
{
    int descriptor = -1;
    for (int attempt = 0; descriptor < 0 && attempt < 100; ++attempt) {
        temporary = folder.Name() + SafeFileSaver::c_TemporaryMark + DataHomeFolderPosix::UniqueSuffix();
        descriptor = ::openat(folder.Get(), temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno != EEXIST) {
            break;
        }
    }
    if (descriptor < 0) {
        const int error = errno;
        temporary.clear();
        folder.Fail(error);
    }
    std::FILE * file = ::fdopen(descriptor, "wb");
    if (!file) {
        const int error = errno;
        ::close(descriptor);
        folder.Fail(error);
    }
    RefCounterPtr<impl::FileStreamStdIO> stream = new impl::FileStreamStdIO(file, path + temporary.substr(folder.Name().size()));
    SetPermissions(folder, descriptor);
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
    const SaveFolder folder(path);
    std::string temporary;
    try {
        RefCounterPtr<impl::FileStreamStdIO> stream = CreateTemporary(folder, path, temporary);
        writer(*stream);
        stream->Sync();
        stream->Close();
    } catch (...) {
        if (!temporary.empty()) {
            ::unlinkat(folder.Get(), temporary.c_str(), 0);
        }
        throw;
    }
    if (::renameat(folder.Get(), temporary.c_str(), folder.Get(), folder.Name().c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        folder.Fail(error);
    }
    folder.Sync();
}

void SafeFileSaver::CheckReadable(const std::string & path)
{
    const std::string why = WhyUnreadable(path);
    if (!why.empty()) {
        ThrowUnreadable(path, why);
    }
}

std::string SafeFileSaver::WhyUnreadable(const std::string & path)
{
    std::string why;
    const int descriptor = DataHomeFolderPosix::Open(path, O_RDONLY, why);
    if (descriptor >= 0) {
        ::close(descriptor);
        return std::string();
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        // Nothing there, or nothing that can be known to be there (no folder on the way): a
        // save reports its own failure then.
        return std::string();
    }
    return " cannot be opened: " + why + " It is kept as it is.";
}

std::string SafeFileSaver::UnreadableText(const std::string & file, const std::string & why)
{
    return "The file \"" + file + "\"" + why;
}

void SafeFileSaver::ThrowUnreadable(const std::string & path, const std::string & why)
{
    std::string name;
    FilePath::SplitPath(path, nullptr, &name);
    throw Exception(UnreadableText(path, why), UnreadableText(name, why));
}

void SafeFileSaver::ThrowSaveFailure(const std::string & what, const std::string & where, const Exception & failure)
{
    throw Exception(what + " could not be saved in " + where + ": " + failure.GetReasonOrMessage());
}

unsigned SafeFileSaver::RemoveStaleTemporaries(const std::string & folder)
{
    const int opened = DataHomeFolderPosix::OpenFolder(folder);
    if (opened < 0) {
        return 0;
    }
    unsigned removed = 0;
    // Folders that cannot be looked into hold none that could be removed.
    const FolderWalk walk(
        [&removed](int parent, const std::string & name, const struct stat & info) {
            if (S_ISREG(info.st_mode) && IsTemporaryName(name) && ::unlinkat(parent, name.c_str(), 0) == 0) {
                ++removed;
            }
            return true;
        },
        [](int, const std::string &) { return true; }, true);
    std::string failed;
    walk.Run(opened, failed);
    ::close(opened);
    return removed;
}

} // namespace zyn
