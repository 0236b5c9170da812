#include "engine/platform/DataHomeFolderPosix.h"

#include "engine/platform/FolderWalk.h"
#include "engine/platform/OwnedDescriptor.h"
#include "engine/runtime/NamesBeside.h"
#include "engine/runtime/StreamError.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <vector>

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
std::string KindText(mode_t mode, const char * wanted = "a file")
{
    return std::string("It is ") + DataHomeFolder::DescribeKind(DataHomeFolderPosix::KindOf(mode)) + ", not " + wanted + ".";
}

// The kind of the entry itself, links not followed; 0 when it cannot be examined.
mode_t KindAt(int folder, const std::string & name)
{
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? info.st_mode : 0;
}

// The game may search and write in the open folder. A file system mounted read-only is no
// one's to mend here: its own failure is said where a file is made.
bool IsUsableFolder(int folder)
{
    return ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0 || errno == EROFS;
}

std::shared_ptr<const int> Owning(int descriptor)
{
    return std::shared_ptr<const int>(new int(descriptor), [](const int * kept) {
        ::close(*kept);
        delete kept;
    });
}

// The names of a path below the held folder, without empty ones and ".".
std::vector<std::string> SplitNames(const std::string & relative)
{
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', from), relative.size());
        const std::string name = relative.substr(from, end - from);
        if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        from = end + 1;
    }
    return names;
}

// A place whose folder the calls refuse with errno set.
bool Unreached(const DataHomeFolderPosix::Place & place)
{
    if (place.folder >= 0 || !place.inside) {
        return false;
    }
    errno = place.error;
    return true;
}

// Outside the data home links are followed: the first entry on the way to the path (or the
// path itself) that leads to no folder, said as what it leads to.
std::string ExplainOutside(const std::string & path)
{
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string level = path.substr(0, end);
        struct stat info {};
        if (!level.empty() && ::stat(level.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            return level == path ? KindText(info.st_mode, "a folder")
                                 : "Its folder \"" + level + "\" is " + DataHomeFolder::DescribeKind(DataHomeFolderPosix::KindOf(info.st_mode)) + ", not a folder.";
        }
        if (end == std::string::npos) {
            return impl::SystemErrorText(ENOTDIR);
        }
    }
}

// What the link at the located path says it points to; "" when it cannot be read.
std::string ReadLink(const std::string & path)
{
    const DataHomeFolderPosix::Place place = DataHomeFolderPosix::Locate(path);
    if (Unreached(place)) {
        return std::string();
    }
    char text[4096];
    const ssize_t length = ::readlinkat(place.folder, place.name.c_str(), text, sizeof(text));
    return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

} // namespace

void DataHomeFolderPosix::Hold(const std::string & root, int folder)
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

int DataHomeFolderPosix::OpenRoot(const std::string & path, std::string & name)
{
    HeldRoot & held = Held();
    const std::lock_guard<std::mutex> lock(held.mutex);
    const std::string & root = held.path;
    name = path;
    if (held.descriptor < 0 || path.compare(0, root.size(), root) != 0 ||
        (path.size() > root.size() && path[root.size()] != '/' && root != "/")) {
        return -1;
    }
    // The name below the folder never starts with "/", which would make it absolute again.
    const std::size_t from = path.find_first_not_of('/', root.size());
    name = from == std::string::npos ? std::string(".") : path.substr(from);
    return ::openat(held.descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

DataHomeFolderPosix::Place DataHomeFolderPosix::Locate(const std::string & path)
{
    std::string relative;
    const int root = OpenRoot(path, relative);
    if (root < 0) {
        return Place{AT_FDCWD, path, false, 0, std::string(), 0, nullptr};
    }
    Place place{root, ".", true, 0, std::string(), 0, Owning(root)};
    const std::vector<std::string> names = SplitNames(relative);
    std::string reached = path.substr(0, path.size() - relative.size());
    while (!reached.empty() && reached.back() == '/' && reached.size() > 1) {
        reached.pop_back();
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (names[k] == "..") {
            // The way back up could leave the data home.
            return Place{-1, names.back(), true, EACCES, reached, 0, nullptr};
        }
        if (k + 1 == names.size()) {
            place.name = names[k];
            break;
        }
        reached += "/" + names[k];
        // O_PATH asks no right to read the folder, only to pass through it, as a path would.
        const int next = ::openat(place.folder, names[k].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (next < 0) {
            const int error = errno;
            const mode_t kind = error == ENOTDIR || error == ELOOP ? KindAt(place.folder, names[k]) : 0;
            return Place{-1, names.back(), true, kind != 0 ? ENOTDIR : error, reached, kind, nullptr};
        }
        place.folder = next;
        place.owner = Owning(next);
    }
    return place;
}

DataHomeFolder::e_Kind DataHomeFolderPosix::KindOf(mode_t mode)
{
    using e_Kind = DataHomeFolder::e_Kind;
    return S_ISDIR(mode)    ? e_Kind::Folder
           : S_ISFIFO(mode) ? e_Kind::Fifo
           : S_ISLNK(mode)  ? e_Kind::Link
           : S_ISSOCK(mode) ? e_Kind::Socket
           : S_ISREG(mode)  ? e_Kind::File
                            : e_Kind::Device;
}

const char * DataHomeFolder::DescribeKind(e_Kind kind)
{
    switch (kind) {
    case e_Kind::Folder: return "a folder";
    case e_Kind::Fifo: return "a FIFO";
    case e_Kind::Link: return "a symbolic link";
    case e_Kind::Socket: return "a socket";
    case e_Kind::File: return "a file";
    case e_Kind::Device: break;
    }
    return "a device";
}

bool DataHomeFolderPosix::Examine(const std::string & path, struct stat & info, int flags)
{
    const Place place = Locate(path);
    if (Unreached(place)) {
        return false;
    }
    return ::fstatat(place.folder, place.name.c_str(), &info, flags | (place.inside ? AT_SYMLINK_NOFOLLOW : 0)) == 0;
}

int DataHomeFolderPosix::Access(const std::string & path, int mode)
{
    const Place place = Locate(path);
    if (Unreached(place)) {
        return -1;
    }
    if (place.inside && S_ISLNK(KindAt(place.folder, place.name))) {
        errno = ELOOP;
        return -1;
    }
    return ::faccessat(place.folder, place.name.c_str(), mode, 0);
}

int DataHomeFolderPosix::Remove(const std::string & path, int flags)
{
    const Place place = Locate(path);
    return Unreached(place) ? -1 : ::unlinkat(place.folder, place.name.c_str(), flags);
}

int DataHomeFolderPosix::MakeFolder(const std::string & path)
{
    const Place place = Locate(path);
    return Unreached(place) ? -1 : ::mkdirat(place.folder, place.name.c_str(), 0777);
}

int DataHomeFolderPosix::MakePrivateFolder(const std::string & prefix, std::string & made)
{
    const Place place = Locate(prefix);
    if (Unreached(place)) {
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string suffix = UniqueSuffix();
        if (::mkdirat(place.folder, (place.name + suffix).c_str(), 0700) == 0) {
            made = prefix + suffix;
            return 0;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

std::string DataHomeFolderPosix::UniqueSuffix()
{
    static const char c_Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes))) {
        static std::random_device s_Device;
        for (unsigned char & byte : bytes) {
            byte = static_cast<unsigned char>(s_Device());
        }
    }
    std::string suffix;
    for (const unsigned char byte : bytes) {
        suffix += c_Letters[byte % (sizeof(c_Letters) - 1)];
    }
    return suffix;
}

int DataHomeFolderPosix::Move(const std::string & from, const std::string & to, unsigned flags)
{
    const Place source = Locate(from);
    const Place target = Locate(to);
    if (Unreached(source) || Unreached(target)) {
        return -1;
    }
    if (flags == 0) {
        return ::renameat(source.folder, source.name.c_str(), target.folder, target.name.c_str());
    }
    return ::renameat2(source.folder, source.name.c_str(), target.folder, target.name.c_str(), flags);
}

bool DataHomeFolder::Examine(const std::string & path, Entry & entry)
{
    struct stat info {};
    if (!DataHomeFolderPosix::Examine(path, info, AT_SYMLINK_NOFOLLOW)) {
        return false;
    }
    entry.kind = DataHomeFolderPosix::KindOf(info.st_mode);
    entry.size = static_cast<std::uint64_t>(info.st_size);
    entry.rights = info.st_mode & 0777;
    entry.owner = info.st_uid;
    return true;
}

bool DataHomeFolder::MaySearch(const std::string & path)
{
    return DataHomeFolderPosix::Access(path, X_OK) == 0;
}

bool DataHomeFolder::MaySearchAndWrite(const std::string & path)
{
    return DataHomeFolderPosix::Access(path, W_OK | X_OK) == 0;
}

bool DataHomeFolder::GetFreeSpace(const std::string & path, std::uint64_t & bytes)
{
    const DataHomeFolderPosix::Place place = DataHomeFolderPosix::Locate(path);
    struct statvfs disk {};
    const bool told = place.inside ? place.folder >= 0 && ::fstatvfs(place.folder, &disk) == 0
                                   : ::statvfs(path.c_str(), &disk) == 0;
    bytes = told ? static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize : 0;
    return told;
}

bool DataHomeFolder::Exchange(const std::string & first, const std::string & second)
{
    return DataHomeFolderPosix::Move(first, second, RENAME_EXCHANGE) == 0;
}

std::string DataHomeFolder::ExplainLink(const std::string & path)
{
    // Only said, never followed: what the link points to lies outside the data home.
    const std::string text = ReadLink(path);
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string pointed = text.empty() || text[0] == '/' ? text : folder + "/" + text;
    struct stat target {};
    const bool reached = ::stat(pointed.c_str(), &target) == 0;
    const int error = errno;
    return "It is a symbolic link to \"" + text + "\", which " +
           (reached && S_ISDIR(target.st_mode) ? "is not followed"
            : !reached && error == ENOENT      ? "is not there"
            : !reached && error == ELOOP       ? "is a loop of links"
                                               : "is no folder") +
           ".";
}

int DataHomeFolderPosix::OpenFolder(const std::string & path)
{
    const Place place = Locate(path);
    if (Unreached(place)) {
        return -1;
    }
    return ::openat(place.folder, place.name.c_str(),
        O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | (place.inside ? O_NOFOLLOW : 0));
}

std::string DataHomeFolder::Explain(const std::string & path, int error)
{
    const DataHomeFolderPosix::Place place = DataHomeFolderPosix::Locate(path);
    if (place.folder < 0 && place.blockedMode != 0) {
        return "Its folder \"" + place.blocked + "\" is " + DescribeKind(DataHomeFolderPosix::KindOf(place.blockedMode)) +
               ", not a folder.";
    }
    if (error == ENOTDIR && !place.inside) {
        return ExplainOutside(path);
    }
    // A link that was not followed, a FIFO that is not waited on and a socket, which cannot
    // be opened at all, are said as what they are, not as the system's reason for the open.
    const mode_t kind = place.inside && place.folder < 0 ? 0 : KindAt(place.folder, place.name);
    if ((error == ELOOP || error == ENOTDIR) && S_ISLNK(kind) && place.inside) {
        return KindText(kind);
    }
    if (error == ENOTDIR && kind != 0 && !S_ISDIR(kind)) {
        return KindText(kind, "a folder");
    }
    // A file opened anew finds what it keeps in its place there still.
    if (error == EEXIST && kind != 0 && !S_ISREG(kind)) {
        return KindText(kind);
    }
    if (error == ENXIO && (S_ISSOCK(kind) || S_ISFIFO(kind))) {
        return KindText(kind);
    }
    return impl::SystemErrorText(error);
}

int DataHomeFolderPosix::Open(const std::string & path, int flags, std::string & why)
{
    const Place place = Locate(path);
    if (Unreached(place)) {
        why = DataHomeFolder::Explain(path, place.error);
        errno = place.error;
        return -1;
    }
    const bool writes = (flags & O_ACCMODE) != O_RDONLY;
    const bool regularOnly = place.inside || !writes;
    // A file of the data home that the game writes anew is one it makes: another name of the
    // file there (a hard link, which may lie outside the data home) keeps its bytes.
    const bool anew = place.inside && writes && (flags & O_TRUNC) != 0 && (flags & O_CREAT) != 0;
    if (anew) {
        if (S_ISREG(KindAt(place.folder, place.name)) && ::unlinkat(place.folder, place.name.c_str(), 0) != 0 &&
            errno != ENOENT) {
            const int error = errno;
            why = DataHomeFolder::Explain(path, error);
            errno = error;
            return -1;
        }
        flags = (flags & ~O_TRUNC) | O_EXCL;
    }
    // A file written in place is truncated only once it is known to have no other name.
    const bool truncateLater = place.inside && writes && (flags & O_TRUNC) != 0;
    flags &= truncateLater ? ~O_TRUNC : ~0;
    flags |= O_CLOEXEC | O_NOCTTY | (regularOnly ? O_NONBLOCK : 0) | (place.inside ? O_NOFOLLOW : 0);
    const int file = ::openat(place.folder, place.name.c_str(), flags, 0666);
    if (file < 0) {
        const int error = errno;
        why = DataHomeFolder::Explain(path, error);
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
    } else if (place.inside && writes && info.st_nlink > 1) {
        error = EMLINK;
        why = DataHomeFolder::c_HardLinkText;
    } else if (truncateLater && ::ftruncate(file, 0) != 0) {
        error = errno;
        why = impl::SystemErrorText(error);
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

std::string DataHomeFolder::ChooseName(const std::string & folder, const std::string & name, bool wantFolder,
    std::string & blocked, const FileCheck & check)
{
    blocked.clear();
    const DataHomeFolderPosix::Place place = DataHomeFolderPosix::Locate(folder + "/" + name);
    if (place.inside) {
        return place.folder < 0 ? name
                                : DataHomeFolderPosix::ChooseNameAt(place.folder, name, wantFolder, blocked, check);
    }
    // Outside the data home the folder's path is followed, as every path there is.
    const int opened = ::open(folder.empty() ? "/" : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) {
        return name;
    }
    const std::string chosen = DataHomeFolderPosix::ChooseNameAt(opened, name, wantFolder, blocked, check);
    ::close(opened);
    return chosen;
}

std::string DataHomeFolderPosix::ChooseNameAt(int folder, const std::string & name, bool wantFolder, std::string & blocked,
    const DataHomeFolder::FileCheck & check)
{
    if (wantFolder) {
        std::string chosen;
        const int opened = OpenFolderBeside(folder, name, false, chosen, blocked, check);
        if (opened >= 0) {
            ::close(opened);
        }
        return chosen;
    }
    blocked.clear();
    return NamesBeside::Choose(name, true, [&](const std::string & candidate) {
        const mode_t kind = KindAt(folder, candidate);
        if (kind == 0) {
            return NamesBeside::e_Use::Free;
        }
        const std::string against = !S_ISREG(kind) ? KindText(kind) : check ? check(candidate) : std::string();
        if (against.empty()) {
            return NamesBeside::e_Use::Usable;
        }
        if (candidate == name) {
            blocked = against;
        }
        return NamesBeside::e_Use::InTheWay;
    });
}

int DataHomeFolderPosix::OpenFolderBeside(int folder, const std::string & name, bool make, std::string & chosen,
    std::string & blocked, const DataHomeFolder::FileCheck & check)
{
    blocked.clear();
    // O_PATH asks no right to list the folder: searching and writing in it is what counts.
    const int flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int opened = -1;
    chosen = NamesBeside::Choose(name, false, [&](const std::string & candidate) {
        const int descriptor = ::openat(folder, candidate.c_str(), flags);
        const bool usable = descriptor >= 0 && IsUsableFolder(descriptor);
        const std::string against = usable ? (check ? check(candidate) : std::string()) : DataHomeFolder::c_UnusableFolderText;
        if (usable && against.empty()) {
            opened = descriptor;
            return NamesBeside::e_Use::Usable;
        }
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        // Only what is surely there is in the way: in a folder that cannot be searched, no
        // name would be free otherwise.
        const mode_t kind = descriptor >= 0 ? S_IFDIR : KindAt(folder, candidate);
        if (kind == 0) {
            return NamesBeside::e_Use::Free;
        }
        if (candidate == name) {
            blocked = S_ISDIR(kind) ? against : KindText(kind, "a folder");
        }
        return NamesBeside::e_Use::InTheWay;
    });
    if (opened >= 0 || !make) {
        return opened;
    }
    // Another process may make it meanwhile; whatever is there then is opened as it is.
    ::mkdirat(folder, chosen.c_str(), 0777);
    opened = ::openat(folder, chosen.c_str(), flags);
    if (opened >= 0 && !IsUsableFolder(opened)) {
        const int error = errno;
        ::close(opened);
        errno = error;
        return -1;
    }
    return opened;
}

DataHomeFolder::FileCheck DataHomeFolder::NothingMounted(const std::string & folder)
{
    return [folder](const std::string & name) {
        const DataHomeFolderPosix::Place place = DataHomeFolderPosix::Locate(folder + "/" + name);
        const OwnedDescriptor opened(Unreached(place) ? -1
                                                      : ::openat(place.folder, place.name.c_str(),
                                                            O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        return opened.Get() >= 0 && FolderWalk::IsMountRoot(opened.Get()) ? std::string(c_MountedFolderText)
                                                                          : std::string();
    };
}

std::string DataHomeFolder::ChooseNameSaying(const std::string & folder, const std::string & name, bool wantFolder,
    const std::string & user, std::string & note, const FileCheck & check)
{
    std::string blocked;
    const std::string chosen = ChooseName(folder, name, wantFolder, blocked, check);
    note = blocked.empty() ? std::string()
                           : "\"" + folder + "/" + name + "\" is kept as it is: " + blocked + " " + user + " uses \"" +
                                 folder + "/" + chosen + "\" instead.";
    return chosen;
}

} // namespace zyn
