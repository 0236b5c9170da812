#pragma once

#include "engine/runtime/Mutex.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zyn::impl {

// Finds loose data files whatever the letter case of their names on disk. Each folder's
// listing is kept and read again when the folder's modification time changes. Where two
// names differ only in case, the first in listing order (sorted by lower-cased name) wins.
// Only regular files are found.
class LooseFileFinder {
public:
    // The path of the file that `relative` (segments joined by "/") names under `root`, or ""
    // when there is none. With `completeExtension`, a last segment without extension is first
    // completed to the first file named like it followed by "." and anything.
    std::string Find(const std::string & root, const std::string & relative, bool completeExtension);

private:
    struct Entry {
        std::string m_Name;
        std::string m_Key;
        bool m_IsDirectory = false;
    };
    struct Listing {
        std::int64_t m_Stamp = 0;
        std::vector<Entry> m_Entries;
    };

    // Null when the folder cannot be listed.
    const Listing * GetListing(const std::string & folder);
    std::string FindInFolder(const std::string & folder, const std::string & name, bool directory,
                             bool completeExtension);

    Mutex m_Mutex;
    std::map<std::string, Listing> m_Listings;
};

} // namespace zyn::impl
