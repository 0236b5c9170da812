#include "engine/platform/DirectoryEnumeratorPosix.h"

#include "engine/runtime/CharConv.h"
#include "engine/runtime/StreamError.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace zyn::impl {
namespace {

struct DirCloser {
    void operator()(DIR * dir) const { ::closedir(dir); }
};

} // namespace

DirectoryEnumeratorPosix::DirectoryEnumeratorPosix(const std::string & path) : m_Path(path)
{
    if (!List(path, m_Entries)) {
        ThrowStreamError("Error enumerating directory", path, SystemErrorText(errno));
    }
}

bool DirectoryEnumeratorPosix::List(const std::string & path, std::vector<RefCounterPtr<DirectoryEntry>> & entries)
{
    entries.clear();
    std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
    if (!dir) {
        return false;
    }
    std::vector<std::pair<std::string, RefCounterPtr<DirectoryEntry>>> sorted;
    for (;;) {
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
        entry->m_IsDirectory = ::stat(entry->m_Path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        sorted.emplace_back(CharConv::ToLower(name), entry);
    }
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
