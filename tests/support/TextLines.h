#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zyn::test {

// The lines of the text without their line ends, as they stand (a last line without an end
// counts; no empty line follows a final line end).
std::vector<std::string> TextLines(const std::string & text);

// How many times the part stands in the text, overlapping ones counted.
std::size_t CountOf(const std::string & text, const std::string & part);

} // namespace zyn::test
