#pragma once

#include <string>

namespace zyn::impl {

// Paths taken as themselves, for folders of user files that are copied elsewhere: a symbolic
// link is never followed.
class PlainFilePosix {
public:
    PlainFilePosix() = delete;

    // Whether the path itself is a symbolic link, whatever it points to.
    static bool IsLink(const std::string & path);
};

} // namespace zyn::impl
