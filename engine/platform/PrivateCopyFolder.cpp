/*
 * Makes a private temporary folder and writes byte copies into group subfolders of it. After the
 * folder is made, everything inside goes through a descriptor opened on the folder itself, with
 * calls relative to it, so the path is never resolved again. m_Made records each group folder and
 * each file as it is made, so that the destructor removes files before the folders that hold them,
 * and then the folder itself.
 */
#include "engine/platform/PrivateCopyFolder.h"

#include "engine/runtime/StreamError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace zyn::impl {
namespace {

const char c_CreateFailure[] = "Error creating file";

// Rejects names that would leave or name the folder itself: "", ".", "..", and "a/b" fail, while
// "a.b" passes.
bool IsSingleName(const std::string & name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string TemporaryFolder()
{
    const char * folder = std::getenv("TMPDIR");
    // A relative or empty TMPDIR is ignored, so the folder always lies under an absolute path.
    return folder && *folder == '/' ? folder : "/tmp";
}

} // namespace

PrivateCopyFolder::PrivateCopyFolder()
{
    std::string pattern = TemporaryFolder() + "/velmocore-copies-XXXXXX";
    // mkdtemp makes the folder with the rights 0700, under a name nobody had.
    if (!::mkdtemp(pattern.data())) {
        ThrowStreamError("Error creating directory", pattern, SystemErrorText(errno));
    }
    m_Path = pattern;
    // O_NOFOLLOW refuses a link put at the path after mkdtemp; O_DIRECTORY refuses anything but a
    // folder.
    m_Descriptor = ::open(m_Path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_Descriptor < 0) {
        // errno is kept before rmdir, which may change it, so the error reported is that of open.
        const int error = errno;
        ::rmdir(m_Path.c_str());
        ThrowStreamError("Error opening folder", m_Path, SystemErrorText(error));
    }
}

PrivateCopyFolder::~PrivateCopyFolder()
{
    for (auto made = m_Made.rbegin(); made != m_Made.rend(); ++made) {
        // Group folders hold no '/', files are "group/name": "art" is removed as a folder,
        // "art/a.png" as a file. The reverse order takes each group's files before the group.
        const bool folder = made->find('/') == std::string::npos;
        ::unlinkat(m_Descriptor, made->c_str(), folder ? AT_REMOVEDIR : 0);
    }
    ::close(m_Descriptor);
    ::rmdir(m_Path.c_str());
}

std::string PrivateCopyFolder::Add(const std::string & group, const std::string & name,
                                   const std::vector<unsigned char> & bytes)
{
    const std::string relative = group + "/" + name;
    const std::string path = m_Path + "/" + relative;
    if (!IsSingleName(group) || !IsSingleName(name)) {
        ThrowStreamError(c_CreateFailure, path, SystemErrorText(EINVAL));
    }
    // A group is made once; later copies into it find its name in m_Made.
    if (std::find(m_Made.begin(), m_Made.end(), group) == m_Made.end()) {
        if (::mkdirat(m_Descriptor, group.c_str(), 0700) != 0) {
            ThrowStreamError(c_CreateFailure, path, SystemErrorText(errno));
        }
        m_Made.push_back(group);
    }
    // O_EXCL makes an existing copy of that name fail with EEXIST rather than be overwritten.
    const int file = ::openat(m_Descriptor, relative.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) {
        ThrowStreamError(c_CreateFailure, path, SystemErrorText(errno));
    }
    // Recorded right after it is created, so a copy whose writing fails below is still removed by
    // the destructor.
    m_Made.push_back(relative);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(file, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal before writing anything is tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // A write of zero bytes makes no progress; it is reported as a full disk.
            const int error = count < 0 ? errno : ENOSPC;
            ::close(file);
            ThrowStreamError("Error writing file", path, SystemErrorText(error));
        }
        written += static_cast<std::size_t>(count);
    }
    // Close can report a delayed write error, which counts as a failed copy.
    if (::close(file) != 0) {
        ThrowStreamError("Error writing file", path, SystemErrorText(errno));
    }
    return path;
}

} // namespace zyn::impl
