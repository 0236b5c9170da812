/*
 * Tells whether a path names a symbolic link itself.
 */
#include "engine/platform/PlainFilePosix.h"

#include <sys/stat.h>

namespace zyn::impl {

bool PlainFilePosix::IsLink(const std::string & path)
{
    struct stat info {};
    // A missing path, or any lstat failure, answers false.
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace zyn::impl
