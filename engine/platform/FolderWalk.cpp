#include "engine/platform/FolderWalk.h"

#include "engine/platform/OwnedDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace zyn {
namespace {

const int c_FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// The path of the named entry of the folder at where, below the walk's folder.
std::string Below(const std::string & where, const std::string & name)
{
    return where.empty() ? name : where + "/" + name;
}

bool SameFolder(const struct stat & info, dev_t device, ino_t inode)
{
    return info.st_dev == device && info.st_ino == inode;
}

// The entry at name in the open folder ("" for the folder itself) is where another file
// system, or another place of the same one (a bind mount), is mounted. Where the system
// cannot tell mounts, the device tells.
bool IsMountedThere(int folder, const std::string & name)
{
    struct statx info {};
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name.empty() ? AT_EMPTY_PATH : 0);
    return ::statx(folder, name.c_str(), flags, STATX_TYPE, &info) == 0 &&
           (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 && (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// The open folder lies on the device the walk started on, and nothing is mounted at it.
bool IsOnTheWalksMount(int folder, dev_t device)
{
    struct stat info {};
    return ::fstat(folder, &info) == 0 && info.st_dev == device && !IsMountedThere(folder, std::string());
}

} // namespace

// One folder on the way down: what it is, the folders in it still to walk, and its name in
// its parent.
struct FolderWalk::Level {
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<std::string> folders;
    std::string name;
};

// The first failure of a walk that goes on after it: where, below the walk's folder, and why.
struct FolderWalk::Failure {
    std::string where;
    int error = 0;
    e_Step step = e_Step::Walking;

    void Note(const std::string & path, e_Step what)
    {
        if (error == 0) {
            where = path;
            error = errno != 0 ? errno : EIO;
            step = what;
        }
    }
};

FolderWalk::FolderWalk(EntryVisitor onEntry, FolderVisitor onFolderDone, bool skipUnopened)
    : m_OnEntry(std::move(onEntry)), m_OnFolderDone(std::move(onFolderDone)), m_SkipUnopened(skipUnopened)
{
}

bool FolderWalk::List(int folder, dev_t device, Level & level, const std::string & where, Failure & failure) const
{
    struct stat self {};
    if (::fstat(folder, &self) != 0) {
        return false;
    }
    level.device = self.st_dev;
    level.inode = self.st_ino;
    // A listing of its own, so that the folder's descriptor stays the walk's.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR * listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!listing) {
        OwnedDescriptor closing(listed);
        return false;
    }
    bool listedAll = true;
    for (;;) {
        errno = 0;
        const dirent * entry = ::readdir(listing);
        if (!entry) {
            listedAll = errno == 0;
            break;
        }
        const std::string name = entry->d_name;
        struct stat info {};
        if (name == "." || name == "..") {
            continue;
        }
        // Gone meanwhile: nothing to visit.
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            // What is mounted below is no part of the tree walked: it is neither entered nor
            // visited, whatever the walk is for.
            if (info.st_dev == device && !IsMountedThere(folder, name)) {
                level.folders.push_back(name);
            }
        } else if (!m_OnEntry(folder, name, info)) {
            failure.Note(Below(where, name), e_Step::Entry);
        }
    }
    const int error = errno;
    ::closedir(listing);
    errno = error;
    return listedAll;
}

bool FolderWalk::Run(int folder, std::string & failed, e_Step * step) const
{
    failed.clear();
    if (step) {
        *step = e_Step::Walking;
    }
    OwnedDescriptor current(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<Level> levels(1);
    struct stat start {};
    Failure failure;
    // The path below the walk's folder of the folder that is open, for a failure.
    std::string where;
    if (current.Get() < 0 || ::fstat(current.Get(), &start) != 0 ||
        !List(current.Get(), start.st_dev, levels.back(), where, failure)) {
        return false;
    }
    while (!levels.empty()) {
        Level & level = levels.back();
        if (!level.folders.empty()) {
            Level next;
            next.name = std::move(level.folders.back());
            level.folders.pop_back();
            OwnedDescriptor opened(::openat(current.Get(), next.name.c_str(), c_FolderFlags));
            if (opened.Get() < 0) {
                if (!m_SkipUnopened) {
                    failure.Note(Below(where, next.name), e_Step::Walking);
                }
                continue;
            }
            // Something may have been mounted there since the listing: what was opened is asked
            // again, and a mount is passed by as one the listing found.
            if (!IsOnTheWalksMount(opened.Get(), start.st_dev)) {
                continue;
            }
            current.Reset(opened.Release());
            where = Below(where, next.name);
            // What could be listed is walked all the same; the folder itself then stays.
            if (!List(current.Get(), start.st_dev, next, where, failure) && !m_SkipUnopened) {
                failure.Note(where, e_Step::Walking);
            }
            levels.push_back(std::move(next));
            continue;
        }
        const std::string name = std::move(level.name);
        levels.pop_back();
        if (levels.empty()) {
            break;
        }
        // Back up to the folder the walk came down from, or nowhere.
        OwnedDescriptor parent(::openat(current.Get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        if (parent.Get() < 0 || ::fstat(parent.Get(), &info) != 0) {
            failed = where;
            return false;
        }
        if (!SameFolder(info, levels.back().device, levels.back().inode)) {
            failed = where;
            errno = ESTALE;
            return false;
        }
        current.Reset(parent.Release());
        const std::size_t slash = where.rfind('/');
        where.resize(slash == std::string::npos ? 0 : slash);
        if (!m_OnFolderDone(current.Get(), name)) {
            failure.Note(Below(where, name), e_Step::Folder);
        }
    }
    if (failure.error != 0) {
        failed = failure.where;
        if (step) {
            *step = failure.step;
        }
        errno = failure.error;
        return false;
    }
    return true;
}

bool FolderWalk::IsMountRoot(int folder)
{
    struct stat self {};
    struct stat parent {};
    const bool otherDevice = ::fstat(folder, &self) == 0 && ::fstatat(folder, "..", &parent, 0) == 0 &&
                             self.st_dev != parent.st_dev;
    return otherDevice || IsMountedThere(folder, std::string());
}

} // namespace zyn
