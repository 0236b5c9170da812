#pragma once

#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/RefCounter.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zyn::impl {

// One packed-image index: for each image source, the atlas it was packed into and its
// packed rectangles. Every child "Image" of the index's root with non-empty "Source",
// "Atlas" and "PackedRects" is an entry; a later entry of the same source replaces an
// earlier one. An index that is missing or cannot be read has no entries. An entry whose
// rectangles do not read or whose atlas picture is missing stays an entry, and is named in
// the log with its file and line when the index is read.
class AtlasDataReader : public virtual RefCounter {
public:
    explicit AtlasDataReader(const ResourceLocator & index);

    // Looks the source up as written, then with "{os}" as the current platform's suffix,
    // then with "{os}" removed. The atlas path is relative to the index's folder.
    bool GetPackedData(const std::string & source, std::string * atlasPath, std::string * packedRects) const;
    // Appends every source of the index in ascending order.
    void GetAtlasImages(std::vector<std::string> & sources) const;

private:
    using Entry = std::pair<std::string, std::string>;
    const Entry * Find(const std::string & source) const;

    std::string m_Directory;
    std::map<std::string, Entry> m_Entries;
};

} // namespace zyn::impl
