#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::impl {

// Files taken as themselves, for folders of user files whose content is sent or copied
// elsewhere: a symbolic link is never followed, and a FIFO or device is never read (it
// could keep the reader waiting for ever or hand out endless bytes).
class PlainFilePosix {
public:
    PlainFilePosix() = delete;

    // Whether the path itself is a symbolic link, whatever it points to.
    static bool IsLink(const std::string & path);
    // The size of a regular file; false for a link, anything else than a regular file, or a
    // path that cannot be examined.
    static bool GetSize(const std::string & path, std::uint64_t & size);
    // The whole content of a regular file of at most maxBytes, checked on the open file, so
    // that a file swapped for a link or a FIFO after it was examined is refused too. Anything
    // else throws an Exception naming the path and why.
    static void Read(const std::string & path, std::uint64_t maxBytes, std::vector<unsigned char> & bytes);
};

} // namespace zyn::impl
