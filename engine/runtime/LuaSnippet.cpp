#include "engine/runtime/LuaSnippet.h"

namespace zyn {
namespace {

constexpr char c_SnippetMarker[] = "--[[snippet";
constexpr size_t c_SnippetMarkerSize = sizeof(c_SnippetMarker) - 1;
constexpr char c_Spacing[] = " \t\n";

// The end of a snippet's body: the "]]" that closes more long brackets than were opened
// after start, else the end of the text.
size_t FindSnippetEnd(const std::string & script, size_t start)
{
    int depth = 0;
    size_t i = start;
    while (i + 1 < script.size()) {
        if (script[i] == '[' && script[i + 1] == '[') {
            ++depth;
            i += 2;
        } else if (script[i] == ']' && script[i + 1] == ']') {
            if (depth == 0) {
                return i;
            }
            --depth;
            i += 2;
        } else {
            ++i;
        }
    }
    return script.size();
}

} // namespace

bool ExtractLuaSnippet(const std::string & name, const std::string & script, std::string & snippet)
{
    size_t marker = script.find(c_SnippetMarker);
    while (marker != std::string::npos) {
        const size_t nameStart = script.find_first_not_of(c_Spacing, marker + c_SnippetMarkerSize);
        if (nameStart == std::string::npos) {
            return false;
        }
        size_t nameEnd = script.find_first_of(c_Spacing, nameStart);
        if (nameEnd == std::string::npos) {
            nameEnd = script.size();
        }
        std::string token = script.substr(nameStart, nameEnd - nameStart);
        // A header line with a CR LF line end leaves the CR on the name.
        if (!token.empty() && token.back() == '\r') {
            token.pop_back();
        }
        if (token == name) {
            snippet = script.substr(nameEnd, FindSnippetEnd(script, nameEnd) - nameEnd);
            return true;
        }
        marker = script.find(c_SnippetMarker, nameStart + 1);
    }
    return false;
}

} // namespace zyn
