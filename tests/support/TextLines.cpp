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

} // namespace zyn::test
