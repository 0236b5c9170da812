#include "support/BuildFolder.h"

namespace zyn::test {

std::filesystem::path BuildFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

} // namespace zyn::test
