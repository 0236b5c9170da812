#include "engine/runtime/DataHomeFolder.h"

#include "engine/runtime/StreamError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace zyn {
namespace {

struct HeldRoot {
    std::mutex mutex;
    std::string path;
    int descriptor = -1;
};

HeldRoot & Held()
{
    // Never destroyed: files are still closed and folders removed by other objects' destructors
    // and exit handlers after this one's would have run.
    static HeldRoot & s_Held = *new HeldRoot;
    return s_Held;
}

// Why an entry that is no regular file is not taken for one.
std::string KindText(mode_t mode)
{
    return "It is " + DataHomeFolder::DescribeKind(mode) + ", not a file.";
}

// Says why an open failed: a link that was not followed is named as such (the system answers
// it with ELOOP, as it answers a loop of links); else the system's reason.
std::string OpenFailure(const DataHomeFolder::Place & place, int error)
{
    struct stat info {};
    if (error == ELOOP && place.inside &&
        ::fstatat(place.folder, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        return KindText(info.st_mode);
    }
    return impl::SystemErrorText(error);
}

} // namespace

void DataHomeFolder::Hold(const std::string & root, int folder)
{
    const int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0) {
        return;
    }
    HeldRoot & held = Held();
    const std::lock_guard<std::mutex> lock(held.mutex);
    if (held.descriptor >= 0) {
        ::close(held.descriptor);
    }
    held.path = root;
    while (held.path.size() > 1 && held.path.back() == '/') {
        held.path.pop_back();
    }
    held.descriptor = copy;
}

std::string DataHomeFolder::GetRoot()
{
    HeldRoot & held = Held();
    const std::lock_guard<std::mutex> lock(held.mutex);
    return held.path;
}

DataHomeFolder::Place DataHomeFolder::Locate(const std::string & path)
{
    HeldRoot & held = Held();
    const std::lock_guard<std::mutex> lock(held.mutex);
    const std::string & root = held.path;
    if (held.descriptor < 0 || path.compare(0, root.size(), root) != 0 ||
        (path.size() > root.size() && path[root.size()] != '/' && root != "/")) {
        return Place{AT_FDCWD, path, false};
    }
    // The name below the folder never starts with "/", which would make it absolute again.
    const std::size_t from = path.find_first_not_of('/', root.size());
    return Place{held.descriptor, from == std::string::npos ? std::string(".") : path.substr(from), true};
}

std::string DataHomeFolder::DescribeKind(mode_t mode)
{
    return S_ISDIR(mode)    ? "a folder"
           : S_ISFIFO(mode) ? "a FIFO"
           : S_ISLNK(mode)  ? "a symbolic link"
           : S_ISSOCK(mode) ? "a socket"
           : S_ISREG(mode)  ? "a file"
                            : "a device";
}

std::string DataHomeFolder::GetSystemPath(const std::string & path)
{
    const Place place = Locate(path);
    return place.inside ? "/proc/self/fd/" + std::to_string(place.folder) + "/" + place.name : path;
}

bool DataHomeFolder::Examine(const std::string & path, struct stat & info, int flags)
{
    const Place place = Locate(path);
    return ::fstatat(place.folder, place.name.c_str(), &info, flags) == 0;
}

int DataHomeFolder::Access(const std::string & path, int mode)
{
    const Place place = Locate(path);
    return ::faccessat(place.folder, place.name.c_str(), mode, 0);
}

int DataHomeFolder::Open(const std::string & path, int flags, std::string & why)
{
    const Place place = Locate(path);
    const bool regularOnly = place.inside || (flags & O_ACCMODE) == O_RDONLY;
    flags |= O_CLOEXEC | O_NOCTTY | (regularOnly ? O_NONBLOCK : 0) | (place.inside ? O_NOFOLLOW : 0);
    const int file = ::openat(place.folder, place.name.c_str(), flags, 0666);
    if (file < 0) {
        const int error = errno;
        why = OpenFailure(place, error);
        errno = error;
        return -1;
    }
    struct stat info {};
    int error = 0;
    if (regularOnly && ::fstat(file, &info) != 0) {
        error = errno;
        why = impl::SystemErrorText(error);
    } else if (regularOnly && !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        why = KindText(info.st_mode);
    } else if (regularOnly && ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK) != 0) {
        error = errno;
        why = impl::SystemErrorText(error);
    }
    if (error != 0) {
        ::close(file);
        errno = error;
        return -1;
    }
    return file;
}

} // namespace zyn
