#include "engine/platform/ConfinedFolderPosix.h"

#include "engine/platform/DataHomeFolderPosix.h"
#include "engine/platform/FolderWalk.h"
#include "engine/platform/OwnedDescriptor.h"
#include "engine/runtime/StreamError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zyn::impl {
namespace {

const char c_OpenFailure[] = "Error opening folder";
const char c_ReadFailure[] = "Error reading file";

// A name that stands for one entry of the folder itself.
bool IsEntryName(const std::string & name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The reason a file is not taken as itself; "" for a regular file with no other name.
std::string Refusal(const struct stat & info)
{
    if (!S_ISREG(info.st_mode)) {
        return "It is not a regular file.";
    }
    if (info.st_nlink > 1) {
        return DataHomeFolder::c_HardLinkText;
    }
    return std::string();
}

} // namespace

ConfinedFolderPosix::ConfinedFolderPosix(const std::string & root, const std::string & path) : m_Path(path)
{
    if (root.empty() || path.compare(0, root.size() + 1, root + "/") != 0) {
        ThrowStreamError(c_OpenFailure, path, "It does not lie inside \"" + root + "\".");
    }
    OwnedDescriptor folder(DataHomeFolderPosix::OpenFolder(root));
    int error = errno;
    std::string reached = root;
    std::size_t from = root.size() + 1;
    while (folder.Get() >= 0 && from <= path.size()) {
        const std::size_t end = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, end - from);
        from = end + 1;
        // Doubled slashes name no folder of their own.
        if (name.empty() || name == ".") {
            continue;
        }
        reached += "/" + name;
        if (name == "..") {
            ThrowStreamError(c_OpenFailure, path, "It does not lie inside \"" + root + "\".");
        }
        const int next = ::openat(folder.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        error = errno;
        folder.Reset(next);
        // What is mounted below the root is another device's, or a folder elsewhere: not the root's.
        if (next >= 0 && FolderWalk::IsMountRoot(next)) {
            ThrowStreamError(c_OpenFailure, reached, DataHomeFolder::c_MountedFolderText);
        }
    }
    if (folder.Get() >= 0) {
        m_Descriptor = folder.Release();
        return;
    }
    if (error == ENOENT) {
        return;
    }
    // Linux answers a link with ENOTDIR when a folder is asked for without following links.
    struct stat info {};
    const bool link = reached != root && ::lstat(reached.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    ThrowStreamError(c_OpenFailure, reached, link ? "It is a symbolic link." : SystemErrorText(error));
}

ConfinedFolderPosix::~ConfinedFolderPosix()
{
    if (m_Descriptor >= 0) {
        ::close(m_Descriptor);
    }
}

std::string ConfinedFolderPosix::GetFilePath(const std::string & name) const
{
    return m_Path + "/" + name;
}

bool ConfinedFolderPosix::GetFileSize(const std::string & name, std::uint64_t & size) const
{
    struct stat info {};
    if (!IsFound() || !IsEntryName(name) || ::fstatat(m_Descriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !Refusal(info).empty()) {
        return false;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

void ConfinedFolderPosix::ReadFile(const std::string & name, std::uint64_t maxBytes, std::vector<unsigned char> & bytes) const
{
    const std::string path = GetFilePath(name);
    if (!IsFound() || !IsEntryName(name)) {
        ThrowStreamError(c_ReadFailure, path, SystemErrorText(ENOENT));
    }
    // Opening a FIFO without O_NONBLOCK waits for a writer; with it, the check below refuses it.
    const OwnedDescriptor file(::openat(m_Descriptor, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        ThrowStreamError(c_ReadFailure, path, SystemErrorText(errno));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        ThrowStreamError(c_ReadFailure, path, SystemErrorText(errno));
    }
    const std::string refusal = Refusal(info);
    if (!refusal.empty()) {
        ThrowStreamError(c_ReadFailure, path, refusal);
    }
    const std::string tooLarge = "It holds more than " + std::to_string(maxBytes) + " bytes.";
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ThrowStreamError(c_ReadFailure, path, tooLarge);
    }
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    // Read to the end, which is checked again: the file may have grown meanwhile.
    unsigned char chunk[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.Get(), chunk, sizeof(chunk));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ThrowStreamError(c_ReadFailure, path, SystemErrorText(errno));
        }
        if (count == 0) {
            return;
        }
        if (bytes.size() + static_cast<std::uint64_t>(count) > maxBytes) {
            ThrowStreamError(c_ReadFailure, path, tooLarge);
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

} // namespace zyn::impl
