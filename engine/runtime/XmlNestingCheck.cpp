#include "engine/runtime/XmlNestingCheck.h"

#include <cctype>
#include <cstring>

namespace zyn::impl {
namespace {

// The character classes as TinyXML has them: bytes from 127 up count as letters.
bool IsAlpha(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalpha(byte);
}

bool IsNameStart(char c)
{
    return IsAlpha(c) || c == '_';
}

bool IsNameChar(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalnum(byte) || c == '_' || c == '-' || c == '.' || c == ':';
}

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// TinyXML also skips byte-order marks (and the two non-characters beside them) as blanks.
bool IsByteOrderMark(const char * p)
{
    const auto * bytes = reinterpret_cast<const unsigned char *>(p);
    return bytes[0] == 0xEF && ((bytes[1] == 0xBB && bytes[2] == 0xBF) || (bytes[1] == 0xBF && (bytes[2] == 0xBE || bytes[2] == 0xBF)));
}

const char * SkipSpace(const char * p)
{
    while (*p) {
        if (IsByteOrderMark(p)) {
            p += 3;
        } else if (IsSpace(*p)) {
            ++p;
        } else {
            break;
        }
    }
    return p;
}

bool StartsWith(const char * p, const char * prefix)
{
    return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

bool StartsWithNoCase(const char * p, const char * prefix)
{
    for (; *prefix; ++p, ++prefix) {
        if (std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*prefix))) {
            return false;
        }
    }
    return true;
}

// Past the terminator, or at the end of the text when there is none.
const char * SkipPast(const char * p, const char * terminator)
{
    const char * found = std::strstr(p, terminator);
    return found ? found + std::strlen(terminator) : p + std::strlen(p);
}

// One attribute "name = value"; null where TinyXML gives up on the document.
const char * SkipAttribute(const char * p)
{
    p = SkipSpace(p);
    if (!IsNameStart(*p)) {
        return nullptr;
    }
    while (IsNameChar(*p)) {
        ++p;
    }
    p = SkipSpace(p);
    if (*p != '=') {
        return nullptr;
    }
    p = SkipSpace(p + 1);
    if (*p == '\'' || *p == '"') {
        const char quote[] = {*p, '\0'};
        return SkipPast(p + 1, quote);
    }
    for (; *p && !IsSpace(*p) && *p != '/' && *p != '>'; ++p) {
        if (*p == '\'' || *p == '"') {
            return nullptr;
        }
    }
    return p;
}

// The rest of "<?xml ...>": the values of version, encoding and standalone may hold ">",
// anything else ends at the first blank or ">".
const char * SkipDeclaration(const char * p)
{
    while (*p) {
        if (*p == '>') {
            return p + 1;
        }
        p = SkipSpace(p);
        if (StartsWithNoCase(p, "version") || StartsWithNoCase(p, "encoding") || StartsWithNoCase(p, "standalone")) {
            p = SkipAttribute(p);
            if (!p) {
                return nullptr;
            }
            continue;
        }
        while (*p && *p != '>' && !IsSpace(*p)) {
            ++p;
        }
    }
    return p;
}

// The rest of a start tag after its name; null where TinyXML gives up on the document.
const char * SkipStartTag(const char * p, bool & opensContent)
{
    while (IsNameChar(*p)) {
        ++p;
    }
    while (*p) {
        p = SkipSpace(p);
        if (*p == '/') {
            opensContent = false;
            return p[1] == '>' ? p + 2 : nullptr;
        }
        if (*p == '>') {
            opensContent = true;
            return p + 1;
        }
        if (*p) {
            p = SkipAttribute(p);
            if (!p || !*p) {
                return nullptr;
            }
        }
    }
    return nullptr;
}

} // namespace

std::ptrdiff_t FindTooDeepElement(const char * text, unsigned maxDepth)
{
    unsigned depth = 0;
    const char * p = text;
    while (p && *p) {
        if (*p != '<') {
            p = std::strchr(p, '<');
            continue;
        }
        if (StartsWith(p, "</")) {
            if (depth > 0) {
                --depth;
            }
            p = SkipPast(p, ">");
        } else if (StartsWithNoCase(p, "<?xml")) {
            p = SkipDeclaration(p + 5);
        } else if (StartsWith(p, "<!--")) {
            p = SkipPast(p + 4, "-->");
        } else if (StartsWith(p, "<![CDATA[")) {
            p = SkipPast(p + 9, "]]>");
        } else if (IsNameStart(p[1])) {
            if (depth >= maxDepth) {
                return p - text;
            }
            bool opensContent = false;
            p = SkipStartTag(p + 1, opensContent);
            if (opensContent) {
                ++depth;
            }
        } else {
            p = SkipPast(p, ">");
        }
    }
    return -1;
}

} // namespace zyn::impl
