/*
 * Creates a uniquely named folder under the system temp directory with mkdtemp and removes it,
 * contents included, on destruction; beside it sit whole-file read and write helpers.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zyn::test {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmo-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so on success pattern already holds the
    // real path.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_Path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Tests may leave read-only folders behind; the owner may always change them back.
    for (const auto & entry : std::filesystem::recursive_directory_iterator(m_Path, ignored)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
            std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ignored);
    }
    std::filesystem::remove_all(m_Path, ignored);
}

std::string ReadFileBytes(const std::string & path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty string rather than an error.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string & path, const std::string & bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state covers both a failed open and a failed write.
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace zyn::test
