/*
 * Uses stat(2), following links; any path that stat cannot examine answers false.
 */
#include "engine/platform/FileStatusPosix.h"

#include <sys/stat.h>

namespace zyn::impl {

bool FileStatusPosix::IsRegularFile(const std::string & path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool FileStatusPosix::GetModificationStamp(const std::string & path, std::int64_t & stamp)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return false;
    }
    // Seconds and nanoseconds are joined into one count: 2 s and 500 ns give 2000000500.
    stamp = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

} // namespace zyn::impl
