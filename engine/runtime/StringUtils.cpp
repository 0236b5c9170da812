#include "engine/runtime/StringUtils.h"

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
        start = end + 1;
    }
}

std::string TrimString(const char * characters, const std::string & text)
{
    const std::size_t first = text.find_first_not_of(characters);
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
        pos += replacement.size();
    }
}

bool IsInsideTolerance(float value, double tolerance)
{
    return -tolerance < value && value < tolerance;
}

} // namespace zyn
