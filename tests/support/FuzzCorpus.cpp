/*
 * Reads fuzz corpus files in binary from the folder given at build time, and lists one target's
 * files by name prefix.
 */
#include "support/FuzzCorpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zyn::test {

std::string ReadCorpusFile(const std::string & relative)
{
    std::ifstream file(std::string(VELMO_FUZZ_CORPUS_DIR) + "/" + relative, std::ios::binary);
    if (!file) {
        throw std::runtime_error("no corpus file " + relative);
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> CorpusFiles(const std::string & target, const std::string & prefix)
{
    std::vector<std::string> names;
    for (const auto & entry : std::filesystem::directory_iterator(std::string(VELMO_FUZZ_CORPUS_DIR) + "/" + target)) {
        const std::string name = entry.path().filename().string();
        // An rfind from position 0 matches only at the start, so an empty prefix takes every file.
        // The sort makes the order independent of the directory's order.
        if (name.rfind(prefix, 0) == 0) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zyn::test
