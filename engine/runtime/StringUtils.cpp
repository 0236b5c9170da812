/*
 * String helpers for splitting, trimming, number formatting through a string stream, in-place
 * replacement, and cutting long text at a byte or line bound.
 */
#include "engine/runtime/StringUtils.h"

#include <algorithm>
#include <sstream>

namespace zyn {
namespace {

template <class T>
std::string StreamToString(T value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

} // namespace

void SplitString(const std::string & text, std::vector<std::string> & parts, char separator)
{
    // Without this check an empty text would add one empty piece.
    if (text.empty()) {
        return;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(TrimString(" ", text.substr(start)));
            return;
        }
        parts.push_back(TrimString(" ", text.substr(start, end - start)));
        // Example: "a, b," split at ',' gives "a", "b" and a last empty piece.
        start = end + 1;
    }
}

std::string TrimString(const char * characters, const std::string & text)
{
    const std::size_t first = text.find_first_not_of(characters);
    // A text that is empty or made only of the given characters gives an empty result.
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

std::string ToString(int value)
{
    return StreamToString(value);
}

std::string ToString(unsigned int value)
{
    return StreamToString(value);
}

std::string ToString(unsigned long value)
{
    return StreamToString(value);
}

std::string ToString(unsigned long long value)
{
    return StreamToString(value);
}

void ReplaceAll(std::string & text, const std::string & search, const std::string & replacement)
{
    if (search.empty()) {
        return;
    }
    std::size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        // Skipping past the inserted text keeps a replacement that contains the search text from
        // being matched again without end.
        pos += replacement.size();
    }
}

std::string CutText(const std::string & text, std::size_t bytes, std::size_t lines)
{
    std::size_t end = std::min(text.size(), bytes);
    std::size_t line = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos && at < end; at = text.find('\n', at + 1)) {
        if (++line == lines) {
            end = at;
        }
    }
    if (end == text.size()) {
        return text;
    }
    // A continuation byte of UTF-8 does not begin a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        // Stepping back to the lead byte drops the split character whole.
        --end;
    }
    return text.substr(0, end) + " [" + std::to_string(text.size() - end) + " more bytes cut]";
}

bool IsInsideTolerance(float value, double tolerance)
{
    return -tolerance < value && value < tolerance;
}

} // namespace zyn
