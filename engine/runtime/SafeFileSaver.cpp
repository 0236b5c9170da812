#include "engine/runtime/SafeFileSaver.h"

#include "engine/runtime/FilePath.h"
#include "engine/runtime/FileStreamStdIO.h"
#include "engine/runtime/StreamError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

// The replacement keeps the access rights of the file it replaces (a private file stays
// private).
void KeepPermissions(const std::string & path, const std::string & temporary)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return;
    }
    if (::chmod(temporary.c_str(), info.st_mode & 07777) != 0) {
        impl::ThrowStreamError("Error saving file", path, impl::SystemErrorText(errno));
    }
}

} // namespace

void SafeFileSaver::Save(const std::string & path, const Writer & writer)
{
    const std::string temporary = path + c_TemporarySuffix;
    try {
        RefCounterPtr<impl::FileStreamStdIO> stream = new impl::FileStreamStdIO(temporary, "wb");
        KeepPermissions(path, temporary);
        writer(*stream);
        stream->Sync();
        stream->Close();
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        impl::ThrowStreamError("Error saving file", path, impl::SystemErrorText(error));
    }
    SyncFolder(path);
}

} // namespace zyn
