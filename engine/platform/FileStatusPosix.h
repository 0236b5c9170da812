#pragma once

#include <cstdint>
#include <string>

namespace zyn::impl {

// The file facts that the resource lookup needs beyond the file system's interface. Links
// are followed. Nothing here throws: a path that cannot be examined answers false.
class FileStatusPosix {
public:
    FileStatusPosix() = delete;

    static bool IsRegularFile(const std::string & path);
    // The last modification time in nanoseconds, for noticing that a folder's listing changed.
    static bool GetModificationStamp(const std::string & path, std::int64_t & stamp);
};

} // namespace zyn::impl
