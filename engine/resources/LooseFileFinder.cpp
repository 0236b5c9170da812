/*
 * Resolves a path under a root one segment at a time, matching each segment's lower-cased name
 * against a cached listing of the folder reached so far. The whole walk holds one lock because the
 * cache is shared. A listing is reused only while its folder's modification stamp is unchanged.
 */
#include "engine/resources/LooseFileFinder.h"

#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"

namespace zyn::impl {

std::string LooseFileFinder::Find(const std::string & root, const std::string & relative, bool completeExtension)
{
    MutexLock lock(m_Mutex);
    std::string path = root;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', start);
        // For the last segment slash is npos, so substr takes the rest of the path.
        const std::string segment = relative.substr(start, slash - start);
        const bool last = slash == std::string::npos;
        // '.' and '..' are appended as written, without a lookup.
        if (segment == "." || segment == "..") {
            path += "/" + segment;
        } else {
            // Earlier segments must match folders, and only the last segment may be completed to
            // an extension.
            const std::string name = FindInFolder(path, segment, !last, last && completeExtension);
            if (name.empty()) {
                return std::string();
            }
            path += "/" + name;
        }
        if (last) {
            // The final path must still be a regular file.
            return FileSystem::Instance().IsRegularFile(path) ? path : std::string();
        }
        start = slash + 1;
    }
}

std::string LooseFileFinder::FindInFolder(const std::string & folder, const std::string & name, bool directory,
                                          bool completeExtension)
{
    const Listing * listing = GetListing(folder);
    if (listing == nullptr) {
        return std::string();
    }
    const std::string key = CharConv::ToLower(name);
    if (completeExtension) {
        // For example, 'intro' becomes the prefix 'intro.', which matches 'Intro.ogg'. A candidate
        // that is not a regular file is skipped, and if none is found the exact name is tried.
        const std::string prefix = key + ".";
        for (const Entry & entry : listing->m_Entries) {
            if (!entry.m_IsDirectory && entry.m_Key.compare(0, prefix.size(), prefix) == 0 &&
                FileSystem::Instance().IsRegularFile(folder + "/" + entry.m_Name)) {
                return entry.m_Name;
            }
        }
    }
    for (const Entry & entry : listing->m_Entries) {
        if (entry.m_Key == key && entry.m_IsDirectory == directory) {
            return entry.m_Name;
        }
    }
    return std::string();
}

const LooseFileFinder::Listing * LooseFileFinder::GetListing(const std::string & folder)
{
    std::int64_t stamp = 0;
    if (!FileSystem::Instance().GetModificationStamp(folder, stamp)) {
        m_Listings.erase(folder);
        return nullptr;
    }
    const auto found = m_Listings.find(folder);
    // A changed stamp makes the folder be read again.
    if (found != m_Listings.end() && found->second.m_Stamp == stamp) {
        return &found->second;
    }
    Listing listing;
    listing.m_Stamp = stamp;
    try {
        RefCounterPtr<DirectoryEnumerator> enumerator;
        FileSystem::Instance().EnumerateFolder(folder, enumerator);
        RefCounterPtr<DirectoryEntry> entry;
        while (enumerator->GetNext(entry)) {
            listing.m_Entries.push_back({entry->m_Name, CharConv::ToLower(entry->m_Name), entry->m_IsDirectory});
        }
    } catch (const Exception &) {
        // A path that is not a folder, or one that cannot be read, holds nothing.
        m_Listings.erase(folder);
        return nullptr;
    }
    // The pointer stays valid until this folder's entry is erased or replaced by a later call.
    return &(m_Listings[folder] = std::move(listing));
}

} // namespace zyn::impl
