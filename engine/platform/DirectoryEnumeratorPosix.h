#pragma once

#include "engine/runtime/DirectoryEnumerator.h"

#include <string>
#include <vector>

namespace zyn::impl {

// Reads the whole listing when created (opendir/readdir), sorted by the bytes of the
// lower-cased names, and hands it out one entry at a time.
class DirectoryEnumeratorPosix : public DirectoryEnumerator {
public:
    // Throws "Error enumerating directory" when the folder cannot be listed.
    explicit DirectoryEnumeratorPosix(const std::string & path);

    bool GetNext(RefCounterPtr<DirectoryEntry> & entry) override;

    // The sorted listing without throwing; false (errno set) when it cannot be read.
    static bool List(const std::string & path, std::vector<RefCounterPtr<DirectoryEntry>> & entries);

private:
    std::string m_Path;
    std::vector<RefCounterPtr<DirectoryEntry>> m_Entries;
    std::size_t m_Next = 0;
};

} // namespace zyn::impl
