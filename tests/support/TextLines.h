#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// The lines of the text without their line ends, as they stand (a last line without an end
// counts; no empty line follows a final line end).
std::vector<std::string> TextLines(const std::string & text);

} // namespace zyn::test
