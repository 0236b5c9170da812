/*
 * Splits text into lines with std::getline and counts how often a part occurs in a text.
 */
#include "support/TextLines.h"

#include <sstream>

namespace zyn::test {

std::vector<std::string> TextLines(const std::string & text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::size_t CountOf(const std::string & text, const std::string & part)
{
    std::size_t count = 0;
    // Each search restarts one character past the last match, so matches may overlap: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace zyn::test
