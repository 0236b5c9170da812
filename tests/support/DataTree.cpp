/*
 * Writes one file below a temporary folder, creating missing parent folders first so nested
 * relative paths work.
 */
#include "support/DataTree.h"

#include <filesystem>

namespace zyn::test {

std::string WriteTreeFile(const TempFolder & folder, const std::string & relative, const std::string & bytes)
{
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFileBytes(path, bytes);
    return path;
}

} // namespace zyn::test
