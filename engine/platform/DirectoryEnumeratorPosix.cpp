/*
 * Lists a folder in one pass through an opened directory stream. It builds a DirectoryEntry for
 * each name except "." and "..", sorts the entries case-insensitively, and the enumerator then
 * hands them out by index.
 */
#include "engine/platform/DirectoryEnumeratorPosix.h"

#include "engine/platform/DataHomeFolderPosix.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/StreamError.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace zyn::impl {
namespace {

// Lets unique_ptr close the stream on every return from List.
struct DirCloser {
    void operator()(DIR * dir) const { ::closedir(dir); }
};

} // namespace

DirectoryEnumeratorPosix::DirectoryEnumeratorPosix(const std::string & path) : m_Path(path)
{
    if (!List(path, m_Entries)) {
        ThrowStreamError("Error enumerating directory", path, DataHomeFolder::Explain(path, errno));
    }
}

bool DirectoryEnumeratorPosix::List(const std::string & path, std::vector<RefCounterPtr<DirectoryEntry>> & entries)
{
    // Cleared first, so a failed listing leaves no stale entries behind.
    entries.clear();
    const int folder = DataHomeFolderPosix::OpenFolder(path);
    std::unique_ptr<DIR, DirCloser> dir(folder < 0 ? nullptr : ::fdopendir(folder));
    if (!dir) {
        // fdopendir failed, so the descriptor is still ours to close, and errno is saved around
        // close so the caller sees the open error.
        const int error = errno;
        if (folder >= 0) {
            ::close(folder);
        }
        errno = error;
        return false;
    }
    std::vector<std::pair<std::string, RefCounterPtr<DirectoryEntry>>> sorted;
    for (;;) {
        // readdir returns null both at the end and on error, and only a nonzero errno tells the
        // two apart.
        errno = 0;
        const dirent * result = ::readdir(dir.get());
        if (!result) {
            if (errno != 0) {
                return false;
            }
            break;
        }
        const std::string name = result->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        RefCounterPtr<DirectoryEntry> entry = new DirectoryEntry();
        entry->m_Name = name;
        entry->m_Path = path + "/" + name;
        entry->m_IsHidden = name[0] == '.';
        // Links count as what they point to, as the system's own listings show them.
        struct stat info {};
        // An entry whose stat fails is taken as not a folder.
        entry->m_IsDirectory = ::fstatat(folder, name.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode);
        sorted.emplace_back(CharConv::ToLower(name), entry);
    }
    // For example, "README" and "Readme" share the key "readme", so the byte order of the names
    // decides and "README" comes first, while "b" still sorts after "A".
    std::sort(sorted.begin(), sorted.end(), [](const auto & a, const auto & b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return a.second->m_Name < b.second->m_Name;
    });
    for (auto & item : sorted) {
        entries.push_back(item.second);
    }
    return true;
}

bool DirectoryEnumeratorPosix::GetNext(RefCounterPtr<DirectoryEntry> & entry)
{
    if (m_Next >= m_Entries.size()) {
        return false;
    }
    entry = m_Entries[m_Next++];
    return true;
}

} // namespace zyn::impl
