#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zyn {

// Appends the pieces of text between separators, each trimmed of blanks. Empty pieces
// stay; a separator at the very end adds one more empty piece; an empty text adds nothing.
void SplitString(const std::string & text, std::vector<std::string> & parts, char separator);

// The text without leading and trailing characters of the given set.
std::string TrimString(const char * characters, const std::string & text);

std::string ToString(int value);
std::string ToString(unsigned int value);
std::string ToString(unsigned long value);
std::string ToString(unsigned long long value);

// Replaces every occurrence of search, continuing after each inserted replacement. An empty
// search text leaves the text unchanged.
void ReplaceAll(std::string & text, const std::string & search, const std::string & replacement);

// The text, or when it is longer than bytes or has more than lines lines, its beginning up to
// there (never splitting a UTF-8 character) and a note of how many bytes were cut.
std::string CutText(const std::string & text, std::size_t bytes, std::size_t lines);

// True when -tolerance < value < tolerance.
bool IsInsideTolerance(float value, double tolerance);

} // namespace zyn
