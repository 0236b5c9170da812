/*
 * Flags each line whose text, with {Macro} placeholders removed, holds a ?key? token, a
 * run-together word or an underscore-joined word.
 */
#include "support/UnreadableLines.h"

#include "support/TextLines.h"

#include <regex>

namespace zyn::test {

std::vector<std::string> UnreadableLines(const std::string & texts)
{
    static const std::regex missing(R"(\?[^?\s]+\?)");
    // A run-together word needs two or more lower-case letters on each side of its capital, so
    // NextLevel matches while DejaVu and SoX do not.
    static const std::regex identifier(R"(\b([A-Z]?[a-z]{2,}[A-Z][a-z]{2,}[A-Za-z]*|[A-Za-z]+_[A-Za-z0-9_]+)\b)");
    static const std::regex macro(R"(\{[A-Za-z]+\})");
    std::vector<std::string> unreadable;
    for (const std::string & line : TextLines(texts)) {
        const std::string shown = std::regex_replace(line, macro, "");
        if (std::regex_search(shown, missing) || std::regex_search(shown, identifier)) {
            unreadable.push_back(line);
        }
    }
    return unreadable;
}

} // namespace zyn::test
