#include "engine/runtime/LuaFormat.h"

#include "engine/runtime/LuaWork.h"

#include <lua5.1/lua.hpp>

#include <cstddef>
#include <cstring>
#include <limits>

namespace zyn {
namespace {

constexpr char c_ItemMark = '%';
// Lua's own adds a string argument of this many bytes or more whole; a shorter one goes
// through sprintf, which ends it at its first zero byte.
constexpr std::size_t c_WholeString = 100;

// Whether Lua's own "%d" has a defined result for the number: it converts it to the C
// library's long, which holds neither a number past its range nor one that is not a number.
bool FitsLong(lua_Number number)
{
    return number >= static_cast<lua_Number>(std::numeric_limits<long>::min()) &&
           number < static_cast<lua_Number>(std::numeric_limits<long>::max());
}

const char * FindItemMark(const char * at, const char * end)
{
    return static_cast<const char *>(std::memchr(at, c_ItemMark, static_cast<std::size_t>(end - at)));
}

// Whether every item of the format is one that FormatPlain writes, on an argument that it
// takes as Lua's own does: "%%", "%d" on a number that fits a long, "%s" on a string.
bool IsPlain(lua_State * state, const char * at, const char * end)
{
    const int top = lua_gettop(state);
    int argument = 1;
    for (at = FindItemMark(at, end); at; at = FindItemMark(at, end)) {
        // A format that ends in the mark is Lua's own error.
        if (++at == end) {
            return false;
        }
        const char item = *at++;
        if (item == c_ItemMark) {
            continue;
        }
        if (++argument > top) {
            return false;
        }
        const int type = lua_type(state, argument);
        const bool plain = item == 'd' ? type == LUA_TNUMBER && FitsLong(lua_tonumber(state, argument))
                                       : item == 's' && type == LUA_TSTRING;
        if (!plain) {
            return false;
        }
    }
    return true;
}

// The integer in decimal, as the C library's "%ld" writes it.
void AddInteger(luaL_Buffer & buffer, long value)
{
    char digits[24];
    char * const end = digits + sizeof(digits);
    char * at = end;
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        *--at = '-';
    }
    luaL_addlstring(&buffer, at, static_cast<std::size_t>(end - at));
}

void AddString(lua_State * state, luaL_Buffer & buffer, int argument)
{
    std::size_t size = 0;
    const char * text = lua_tolstring(state, argument, &size);
    if (size >= c_WholeString) {
        lua_pushvalue(state, argument);
        luaL_addvalue(&buffer);
        return;
    }
    luaL_addlstring(&buffer, text, std::strlen(text));
}

// The format of the plain items (IsPlain) written.
void FormatPlain(lua_State * state, const char * at, const char * end)
{
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    int argument = 1;
    while (at < end) {
        const char * mark = FindItemMark(at, end);
        luaL_addlstring(&buffer, at, static_cast<std::size_t>((mark ? mark : end) - at));
        if (!mark) {
            break;
        }
        at = mark + 1;
        const char item = *at++;
        if (item == c_ItemMark) {
            luaL_addchar(&buffer, c_ItemMark);
        } else if (item == 'd') {
            AddInteger(buffer, static_cast<long>(lua_tonumber(state, ++argument)));
        } else {
            AddString(state, buffer, ++argument);
        }
    }
    luaL_pushresult(&buffer);
}

int Format(lua_State * state)
{
    std::size_t size = 0;
    const char * format = lua_type(state, 1) == LUA_TSTRING ? lua_tolstring(state, 1, &size) : nullptr;
    if (format && IsPlain(state, format, format + size)) {
        FormatPlain(state, format, format + size);
    } else {
        const auto own = reinterpret_cast<lua_CFunction>(lua_touserdata(state, lua_upvalueindex(1)));
        own(state);
    }
    const std::size_t made = lua_objlen(state, -1);
    LuaWork::CountUnlessSmall(state, static_cast<long long>(made));
    return 1;
}

} // namespace

void LuaFormat::Register(lua_State * state)
{
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    lua_getfield(state, -1, "format");
    lua_pushlightuserdata(state, reinterpret_cast<void *>(lua_tocfunction(state, -1)));
    lua_pushcclosure(state, &Format, 1);
    lua_setfield(state, -3, "format");
    lua_pop(state, 2);
}

} // namespace zyn
