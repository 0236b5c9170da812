/*
 * Creates a uniquely named folder with mkdtemp under TMPDIR, or /tmp when TMPDIR is unset or
 * empty, and removes it with all contents on destruction, ignoring errors.
 */
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace zyn::test {

ScratchFolder::ScratchFolder()
{
    const char * base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/velmo-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so it gets a writable, zero-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch folder from " + pattern);
    }
    // Taken from the buffer after mkdtemp, so it holds the generated name.
    m_Path = buffer.data();
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::string ScratchFolder::Write(const std::string & relative, const std::string & content) const
{
    const std::filesystem::path path = std::filesystem::path(m_Path) / relative;
    // Missing folders are created first; a file that cannot be written throws runtime_error naming
    // its path.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path.string();
}

} // namespace zyn::test
