#include "engine/runtime/LuaPatterns.h"

#include "engine/runtime/LuaStackBound.h"
#include "engine/runtime/LuaWork.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>

// Errors leave these functions by longjmp: no frame below holds an object to destroy.
namespace zyn {
namespace {

constexpr int c_MaxCaptures = 32;
constexpr std::ptrdiff_t c_CaptureUnfinished = -1;
constexpr std::ptrdiff_t c_CapturePosition = -2;
constexpr char c_Escape = '%';
constexpr char c_Specials[] = "^$*+?.([%-";

struct Capture {
    const char * start;
    std::ptrdiff_t length;
};

// A call's work counts every step of matching, every character of a class or text scanned
// and every byte copied into a result, so that the script's limits stop a pattern that
// backtracks as well as one long scan, while a linear call over a big text stays cheap.
struct MatchState {
    MatchState(lua_State * luaState, const char * text, std::size_t size)
        : textStart(text), textEnd(text + size), state(luaState), work(luaState)
    {
    }

    const char * textStart;
    const char * textEnd;
    lua_State * state;
    LuaWork work;
    int level = 0;
    int depth = 0;
    Capture captures[c_MaxCaptures];
};

int Byte(char c)
{
    return static_cast<unsigned char>(c);
}

int CheckCapture(MatchState & match, int index)
{
    index -= '1';
    if (index < 0 || index >= match.level || match.captures[index].length == c_CaptureUnfinished) {
        return luaL_error(match.state, "invalid capture index");
    }
    return index;
}

int CaptureToClose(MatchState & match)
{
    for (int level = match.level - 1; level >= 0; --level) {
        if (match.captures[level].length == c_CaptureUnfinished) {
            return level;
        }
    }
    return luaL_error(match.state, "invalid pattern capture");
}

const char * ScanClass(MatchState & match, const char * pattern)
{
    switch (*pattern++) {
    case c_Escape:
        if (*pattern == '\0') {
            luaL_error(match.state, "malformed pattern (ends with '%%')");
        }
        return pattern + 1;
    case '[':
        if (*pattern == '^') {
            ++pattern;
        }
        do {
            if (*pattern == '\0') {
                luaL_error(match.state, "malformed pattern (missing ']')");
            }
            if (*(pattern++) == c_Escape && *pattern != '\0') {
                ++pattern;
            }
        } while (*pattern != ']');
        return pattern + 1;
    default: return pattern;
    }
}

// The end of the single-character class at pattern; a bracket class costs its length.
const char * ClassEnd(MatchState & match, const char * pattern)
{
    const char * end = ScanClass(match, pattern);
    match.work.Add(static_cast<long long>(end - pattern));
    return end;
}

// The class letters are ASCII: folded here rather than by the C library's tolower and
// islower, which are calls, not inline, for every character that a class tests.
bool IsAsciiUpper(int c)
{
    return c >= 'A' && c <= 'Z';
}

bool MatchClass(int c, int classLetter)
{
    bool result = false;
    const bool upper = IsAsciiUpper(classLetter);
    switch (upper ? classLetter - 'A' + 'a' : classLetter) {
    case 'a': result = std::isalpha(c); break;
    case 'c': result = std::iscntrl(c); break;
    case 'd': result = std::isdigit(c); break;
    case 'l': result = std::islower(c); break;
    case 'p': result = std::ispunct(c); break;
    case 's': result = std::isspace(c); break;
    case 'u': result = std::isupper(c); break;
    case 'w': result = std::isalnum(c); break;
    case 'x': result = std::isxdigit(c); break;
    case 'z': result = c == 0; break;
    default: return classLetter == c;
    }
    return upper ? !result : result;
}

bool MatchBracketClass(int c, const char * pattern, const char * classEnd)
{
    bool matches = true;
    if (*(pattern + 1) == '^') {
        matches = false;
        ++pattern;
    }
    while (++pattern < classEnd) {
        if (*pattern == c_Escape) {
            ++pattern;
            if (MatchClass(c, Byte(*pattern))) {
                return matches;
            }
        } else if (*(pattern + 1) == '-' && pattern + 2 < classEnd) {
            pattern += 2;
            if (Byte(*(pattern - 2)) <= c && c <= Byte(*pattern)) {
                return matches;
            }
        } else if (Byte(*pattern) == c) {
            return matches;
        }
    }
    return !matches;
}

// Whether c is in the class; a test scans the class, so a long bracket class costs its length
// for every character tested.
bool SingleMatch(MatchState & match, int c, const char * pattern, const char * classEnd)
{
    match.work.Add(static_cast<long long>(classEnd - pattern));
    switch (*pattern) {
    case '.': return true;
    case c_Escape: return MatchClass(c, Byte(*(pattern + 1)));
    case '[': return MatchBracketClass(c, pattern, classEnd - 1);
    default: return Byte(*pattern) == c;
    }
}

const char * Match(MatchState & match, const char * text, const char * pattern);

const char * MatchBalance(MatchState & match, const char * text, const char * pattern)
{
    if (*pattern == '\0' || *(pattern + 1) == '\0') {
        luaL_error(match.state, "unbalanced pattern");
    }
    if (*text != *pattern) {
        return nullptr;
    }
    const char open = *pattern;
    const char close = *(pattern + 1);
    int depth = 1;
    const char * const start = text;
    while (++text < match.textEnd) {
        if (*text == close) {
            if (--depth == 0) {
                break;
            }
        } else if (*text == open) {
            ++depth;
        }
    }
    match.work.Add(static_cast<long long>(text - start));
    return text < match.textEnd ? text + 1 : nullptr;
}

const char * MaxExpand(MatchState & match, const char * text, const char * pattern, const char * classEnd)
{
    std::ptrdiff_t count = 0;
    while (text + count < match.textEnd && SingleMatch(match, Byte(text[count]), pattern, classEnd)) {
        ++count;
    }
    for (; count >= 0; --count) {
        if (const char * end = Match(match, text + count, classEnd + 1)) {
            return end;
        }
    }
    return nullptr;
}

const char * MinExpand(MatchState & match, const char * text, const char * pattern, const char * classEnd)
{
    for (;;) {
        if (const char * end = Match(match, text, classEnd + 1)) {
            return end;
        }
        if (text < match.textEnd && SingleMatch(match, Byte(*text), pattern, classEnd)) {
            ++text;
        } else {
            return nullptr;
        }
    }
}

const char * StartCapture(MatchState & match, const char * text, const char * pattern, std::ptrdiff_t what)
{
    const int level = match.level;
    if (level >= c_MaxCaptures) {
        luaL_error(match.state, "too many captures");
    }
    match.captures[level].start = text;
    match.captures[level].length = what;
    match.level = level + 1;
    const char * end = Match(match, text, pattern);
    if (!end) {
        --match.level;
    }
    return end;
}

const char * EndCapture(MatchState & match, const char * text, const char * pattern)
{
    const int level = CaptureToClose(match);
    match.captures[level].length = text - match.captures[level].start;
    const char * end = Match(match, text, pattern);
    if (!end) {
        match.captures[level].length = c_CaptureUnfinished;
    }
    return end;
}

const char * MatchCapture(MatchState & match, const char * text, int index)
{
    const Capture & capture = match.captures[CheckCapture(match, index)];
    const auto length = static_cast<std::size_t>(capture.length);
    // A position capture's length, cast, is beyond any text: it never matches.
    match.work.Add(std::min(length, static_cast<std::size_t>(match.textEnd - text)));
    if (static_cast<std::size_t>(match.textEnd - text) >= length && std::memcmp(capture.start, text, length) == 0) {
        return text + length;
    }
    return nullptr;
}

// The frontier pattern %f[set]: the position between a character outside the set and one in it.
const char * MatchFrontier(MatchState & match, const char * text, const char * pattern, const char ** next)
{
    if (*pattern != '[') {
        luaL_error(match.state, "missing '[' after '%%f' in pattern");
    }
    const char * classEnd = ClassEnd(match, pattern);
    match.work.Add(2 * static_cast<long long>(classEnd - pattern));
    const char previous = text == match.textStart ? '\0' : *(text - 1);
    const char current = text < match.textEnd ? *text : '\0';
    if (MatchBracketClass(Byte(previous), pattern, classEnd - 1) ||
        !MatchBracketClass(Byte(current), pattern, classEnd - 1)) {
        return nullptr;
    }
    *next = classEnd;
    return text;
}

// One item and its repetition mark; next is the rest of the pattern when the match goes on
// from the returned position, else the whole match is answered and next is null.
const char * MatchItem(MatchState & match, const char * text, const char * pattern, const char ** next)
{
    const char * classEnd = ClassEnd(match, pattern);
    const bool matches = text < match.textEnd && SingleMatch(match, Byte(*text), pattern, classEnd);
    *next = nullptr;
    switch (*classEnd) {
    case '?':
        if (matches) {
            if (const char * end = Match(match, text + 1, classEnd + 1)) {
                return end;
            }
        }
        *next = classEnd + 1;
        return text;
    case '*': return MaxExpand(match, text, pattern, classEnd);
    case '+': return matches ? MaxExpand(match, text + 1, pattern, classEnd) : nullptr;
    case '-': return MinExpand(match, text, pattern, classEnd);
    default:
        if (!matches) {
            return nullptr;
        }
        *next = classEnd;
        return text + 1;
    }
}

// One step of the pattern at its head: answers the position reached and sets next to the
// rest of the pattern to match from there, or answers the whole match (or null) with next null.
const char * MatchHead(MatchState & match, const char * text, const char * pattern, const char ** next)
{
    *next = nullptr;
    switch (*pattern) {
    case '(':
        if (*(pattern + 1) == ')') {
            return StartCapture(match, text, pattern + 2, c_CapturePosition);
        }
        return StartCapture(match, text, pattern + 1, c_CaptureUnfinished);
    case ')': return EndCapture(match, text, pattern + 1);
    case '\0': return text;
    case '$':
        if (*(pattern + 1) == '\0') {
            return text == match.textEnd ? text : nullptr;
        }
        break;
    case c_Escape:
        if (*(pattern + 1) == 'b') {
            const char * end = MatchBalance(match, text, pattern + 2);
            *next = end ? pattern + 4 : nullptr;
            return end;
        }
        if (*(pattern + 1) == 'f') {
            return MatchFrontier(match, text, pattern + 2, next);
        }
        if (std::isdigit(Byte(*(pattern + 1)))) {
            const char * end = MatchCapture(match, text, Byte(*(pattern + 1)));
            *next = end ? pattern + 2 : nullptr;
            return end;
        }
        break;
    default: break;
    }
    return MatchItem(match, text, pattern, next);
}

const char * Match(MatchState & match, const char * text, const char * pattern)
{
    if (++match.depth > LuaPatterns::c_DepthLimit) {
        luaL_error(match.state, "pattern too complex (nested more than %d deep)", LuaPatterns::c_DepthLimit);
    }
    const char * next = pattern;
    while (text && next) {
        match.work.Add(1LL);
        text = MatchHead(match, text, next, &next);
    }
    --match.depth;
    return text;
}

void PushCapture(MatchState & match, int index, const char * start, const char * end)
{
    if (index >= match.level) {
        if (index != 0) {
            luaL_error(match.state, "invalid capture index");
        }
        match.work.Add(static_cast<long long>(end - start));
        lua_pushlstring(match.state, start, static_cast<std::size_t>(end - start));
        return;
    }
    const Capture & capture = match.captures[index];
    if (capture.length == c_CaptureUnfinished) {
        luaL_error(match.state, "unfinished capture");
    }
    if (capture.length == c_CapturePosition) {
        lua_pushinteger(match.state, capture.start - match.textStart + 1);
    } else {
        match.work.Add(static_cast<long long>(capture.length));
        lua_pushlstring(match.state, capture.start, static_cast<std::size_t>(capture.length));
    }
}

int PushCaptures(MatchState & match, const char * start, const char * end)
{
    const int count = match.level == 0 && start ? 1 : match.level;
    luaL_checkstack(match.state, count, "too many captures");
    for (int index = 0; index < count; ++index) {
        PushCapture(match, index, start, end);
    }
    match.work.Settle();
    return count;
}

// The answer of a call that found nothing.
int NothingFound(MatchState & match, int results)
{
    match.work.Settle();
    for (int i = 0; i < results; ++i) {
        lua_pushnil(match.state);
    }
    return results;
}

// The first position to search from: init, counted from the end when negative, within the text.
std::size_t StartPosition(lua_State * state, int argument, std::size_t size)
{
    std::ptrdiff_t position = luaL_optinteger(state, argument, 1);
    if (position < 0) {
        position += static_cast<std::ptrdiff_t>(size) + 1;
    }
    position = position > 0 ? position - 1 : 0;
    return std::min(static_cast<std::size_t>(position), size);
}

// Bytes that the candidates of a plain search may compare beyond the text they skip.
constexpr std::size_t c_PlainSearchSlack = 4096;

// The first place of the needle in the text, or null. memchr jumps to each place that begins
// with the needle's first byte at the speed of a pass over memory, far faster than memmem
// where that byte is rare; when candidates cost more to compare than the text they skipped,
// memmem, linear whatever the text, searches the rest.
const char * FindPlain(const char * text, std::size_t size, const char * needle, std::size_t needleSize)
{
    if (needleSize == 0) {
        return text;
    }
    if (needleSize > size) {
        return nullptr;
    }
    const char * const last = text + (size - needleSize);
    std::size_t compared = 0;
    for (const char * at = text; at <= last; ++at) {
        at = static_cast<const char *>(std::memchr(at, needle[0], static_cast<std::size_t>(last - at) + 1));
        if (!at) {
            return nullptr;
        }
        if (std::memcmp(at + 1, needle + 1, needleSize - 1) == 0) {
            return at;
        }
        compared += needleSize;
        if (compared > static_cast<std::size_t>(at - text) + c_PlainSearchSlack) {
            return static_cast<const char *>(memmem(at + 1, size - static_cast<std::size_t>(at + 1 - text), needle, needleSize));
        }
    }
    return nullptr;
}

int FindOrMatch(lua_State * state, bool find)
{
    std::size_t size = 0;
    std::size_t patternSize = 0;
    const char * text = luaL_checklstring(state, 1, &size);
    const char * pattern = luaL_checklstring(state, 2, &patternSize);
    const std::size_t start = StartPosition(state, 3, size);
    if (find && (lua_toboolean(state, 4) || !std::strpbrk(pattern, c_Specials))) {
        const char * found = FindPlain(text + start, size - start, pattern, patternSize);
        // The search took time linear in the text that it passed over and the pattern: a
        // search that finds its needle soon, as a loop over a text's matches does, costs little.
        const std::size_t passed = found ? static_cast<std::size_t>(found - text) - start : size - start;
        LuaWork::CountUnlessSmall(state, static_cast<long long>(passed + patternSize));
        if (!found) {
            lua_pushnil(state);
            return 1;
        }
        const std::ptrdiff_t at = found - text;
        lua_pushinteger(state, at + 1);
        lua_pushinteger(state, at + static_cast<std::ptrdiff_t>(patternSize));
        return 2;
    }
    MatchState match(state, text, size);
    const bool anchored = *pattern == '^';
    if (anchored) {
        ++pattern;
    }
    const char * from = text + start;
    do {
        match.level = 0;
        if (const char * end = Match(match, from, pattern)) {
            if (!find) {
                return PushCaptures(match, from, end);
            }
            lua_pushinteger(state, from - text + 1);
            lua_pushinteger(state, end - text);
            return PushCaptures(match, nullptr, nullptr) + 2;
        }
    } while (from++ < match.textEnd && !anchored);
    return NothingFound(match, 1);
}

int Find(lua_State * state)
{
    return FindOrMatch(state, true);
}

int MatchText(lua_State * state)
{
    return FindOrMatch(state, false);
}

int NextMatch(lua_State * state)
{
    std::size_t size = 0;
    const char * text = lua_tolstring(state, lua_upvalueindex(1), &size);
    const char * pattern = lua_tostring(state, lua_upvalueindex(2));
    MatchState match(state, text, size);
    for (const char * from = text + lua_tointeger(state, lua_upvalueindex(3)); from <= match.textEnd; ++from) {
        match.level = 0;
        const char * end = Match(match, from, pattern);
        if (!end) {
            continue;
        }
        // An empty match goes on at least one position further.
        lua_pushinteger(state, end - text + (end == from ? 1 : 0));
        lua_replace(state, lua_upvalueindex(3));
        return PushCaptures(match, from, end);
    }
    return NothingFound(match, 0);
}

int AllMatches(lua_State * state)
{
    luaL_checkstring(state, 1);
    luaL_checkstring(state, 2);
    lua_settop(state, 2);
    lua_pushinteger(state, 0);
    lua_pushcclosure(state, &NextMatch, 3);
    return 1;
}

// The replacement text with %0..%9 for the match and its captures, %% for itself.
void AddReplacementText(MatchState & match, luaL_Buffer & buffer, const char * start, const char * end)
{
    std::size_t size = 0;
    const char * replacement = lua_tolstring(match.state, 3, &size);
    // The replacement is scanned for every match; what %0 adds is counted as it is copied.
    match.work.Add(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (replacement[i] != c_Escape) {
            luaL_addchar(&buffer, replacement[i]);
            continue;
        }
        ++i;
        if (!std::isdigit(Byte(replacement[i]))) {
            luaL_addchar(&buffer, replacement[i]);
        } else if (replacement[i] == '0') {
            match.work.Add(static_cast<long long>(end - start));
            luaL_addlstring(&buffer, start, static_cast<std::size_t>(end - start));
        } else {
            PushCapture(match, replacement[i] - '1', start, end);
            luaL_addvalue(&buffer);
        }
    }
}

void AddReplacement(MatchState & match, luaL_Buffer & buffer, const char * start, const char * end)
{
    lua_State * state = match.state;
    switch (lua_type(state, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING: AddReplacementText(match, buffer, start, end); return;
    case LUA_TFUNCTION: {
        lua_pushvalue(state, 3);
        const int count = PushCaptures(match, start, end);
        lua_call(state, count, 1);
        break;
    }
    default:
        PushCapture(match, 0, start, end);
        lua_gettable(state, 3);
        break;
    }
    if (!lua_toboolean(state, -1)) {
        lua_pop(state, 1);
        lua_pushlstring(state, start, static_cast<std::size_t>(end - start));
    } else if (!lua_isstring(state, -1)) {
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    }
    match.work.Add(lua_objlen(state, -1));
    luaL_addvalue(&buffer);
}

int Substitute(lua_State * state)
{
    // Its buffer stays on the C stack while a replacement function runs script code.
    LuaStackBound::Check(state);
    std::size_t size = 0;
    const char * text = luaL_checklstring(state, 1, &size);
    const char * pattern = luaL_checkstring(state, 2);
    const int type = lua_type(state, 3);
    const int most = luaL_optint(state, 4, static_cast<int>(size + 1));
    luaL_argcheck(state, type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TFUNCTION || type == LUA_TTABLE, 3,
                  "string/function/table expected");
    const bool anchored = *pattern == '^';
    if (anchored) {
        ++pattern;
    }
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    MatchState match(state, text, size);
    int count = 0;
    while (count < most) {
        match.level = 0;
        const char * end = Match(match, text, pattern);
        if (end) {
            ++count;
            AddReplacement(match, buffer, text, end);
        }
        if (end && end > text) {
            text = end;
        } else if (text < match.textEnd) {
            luaL_addchar(&buffer, *text++);
        } else {
            break;
        }
        if (anchored) {
            break;
        }
    }
    match.work.Add(static_cast<long long>(match.textEnd - text));
    luaL_addlstring(&buffer, text, static_cast<std::size_t>(match.textEnd - text));
    match.work.Settle();
    luaL_pushresult(&buffer);
    lua_pushinteger(state, count);
    return 2;
}

} // namespace

void LuaPatterns::Register(lua_State * state)
{
    static const luaL_Reg c_Functions[] = {
        {"find", &Find}, {"match", &MatchText}, {"gmatch", &AllMatches}, {"gsub", &Substitute},
    };
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    for (const luaL_Reg & function : c_Functions) {
        lua_getfield(state, -1, function.name);
        const bool present = !lua_isnil(state, -1);
        lua_pop(state, 1);
        if (present) {
            lua_pushcfunction(state, function.func);
            lua_setfield(state, -2, function.name);
        }
    }
    // Lua's own string.gfind is string.gmatch under its old name, and scripts may compare them.
    lua_getfield(state, -1, "gfind");
    const bool oldName = !lua_isnil(state, -1);
    lua_pop(state, 1);
    if (oldName) {
        lua_getfield(state, -1, "gmatch");
        lua_setfield(state, -2, "gfind");
    }
    lua_pop(state, 1);
}

} // namespace zyn
