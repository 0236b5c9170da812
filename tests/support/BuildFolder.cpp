#include "support/BuildFolder.h"

namespace zyn::test {

std::filesystem::path BuildFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::filesystem::path CopyTheGame(const std::filesystem::path & folder)
{
    std::filesystem::create_directories(folder / "frontend");
    std::filesystem::copy(BuildFolder() / "brimdata", folder / "brimdata", std::filesystem::copy_options::recursive);
    for (const char * file : {"brimlock", "ResourceLoader.xml", "libvelmometrics.so"}) {
        std::filesystem::copy(BuildFolder() / "frontend" / file, folder / "frontend" / file);
    }
    return folder / "frontend/brimlock";
}

} // namespace zyn::test
