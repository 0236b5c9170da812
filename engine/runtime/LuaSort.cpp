#include "engine/runtime/LuaSort.h"

#include "engine/runtime/LuaStackBound.h"
#include "engine/runtime/LuaWork.h"

#include <lua5.1/lua.hpp>

#include <algorithm>

// Errors leave these functions by longjmp: no frame below holds an object to destroy.
namespace zyn {
namespace {

// The table is argument 1, the order function (or nil) argument 2.
constexpr int c_Table = 1;
constexpr int c_Order = 2;
// What a comparison costs beside the bytes of the strings it compares.
constexpr long long c_ComparisonUnits = 4;

struct Sort {
    lua_State * state;
    LuaWork work;
};

// Whether the value at a comes before the one at b, both given relative to the top.
bool Before(Sort & sort, int a, int b)
{
    lua_State * state = sort.state;
    long long units = c_ComparisonUnits;
    if (lua_type(state, a) == LUA_TSTRING && lua_type(state, b) == LUA_TSTRING) {
        units += static_cast<long long>(std::min(lua_objlen(state, a), lua_objlen(state, b)));
    }
    sort.work.Add(units);
    if (lua_isnil(state, c_Order)) {
        return lua_lessthan(state, a, b) != 0;
    }
    lua_pushvalue(state, c_Order);
    lua_pushvalue(state, a - 1);
    lua_pushvalue(state, b - 2);
    lua_call(state, 2, 1);
    const bool before = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return before;
}

// Pops the top two values into t[i] and t[j].
void SetTwo(lua_State * state, int i, int j)
{
    lua_rawseti(state, c_Table, i);
    lua_rawseti(state, c_Table, j);
}

void InvalidOrder(lua_State * state)
{
    luaL_error(state, "invalid order function for sorting");
}

// Swaps t[low] and t[high] when t[high] comes before t[low]; true when it did.
bool OrderPair(Sort & sort, int low, int high)
{
    lua_State * state = sort.state;
    lua_rawgeti(state, c_Table, low);
    lua_rawgeti(state, c_Table, high);
    if (Before(sort, -1, -2)) {
        SetTwo(state, low, high);
        return true;
    }
    lua_pop(state, 2);
    return false;
}

// Puts t[l], t[(l+u)/2] and t[u] in order; false when that sorted the whole range.
bool OrderEndsAndMiddle(Sort & sort, int l, int u)
{
    OrderPair(sort, l, u);
    if (u - l == 1) {
        return false;
    }
    const int middle = (l + u) / 2;
    if (!OrderPair(sort, l, middle)) {
        OrderPair(sort, middle, u);
    }
    return u - l != 2;
}

// Splits t[l..u] around the pivot, the middle element, and answers the pivot's place.
int Partition(Sort & sort, int l, int u)
{
    lua_State * state = sort.state;
    const int middle = (l + u) / 2;
    lua_rawgeti(state, c_Table, middle);
    lua_pushvalue(state, -1);
    lua_rawgeti(state, c_Table, u - 1);
    SetTwo(state, middle, u - 1);
    // t[l] <= P == t[u-1] <= t[u]: only t[l+1..u-2] is left to split.
    int i = l;
    int j = u - 1;
    for (;;) {
        while (lua_rawgeti(state, c_Table, ++i), Before(sort, -1, -2)) {
            if (i > u) {
                InvalidOrder(state);
            }
            lua_pop(state, 1);
        }
        while (lua_rawgeti(state, c_Table, --j), Before(sort, -3, -1)) {
            if (j < l) {
                InvalidOrder(state);
            }
            lua_pop(state, 1);
        }
        if (j < i) {
            lua_pop(state, 3);
            break;
        }
        SetTwo(state, i, j);
    }
    lua_rawgeti(state, c_Table, u - 1);
    lua_rawgeti(state, c_Table, i);
    SetTwo(state, u - 1, i);
    return i;
}

void SortRange(Sort & sort, int l, int u)
{
    // The smaller part is sorted by recursion and the larger in the loop, so that the depth
    // stays logarithmic.
    while (l < u && OrderEndsAndMiddle(sort, l, u)) {
        const int pivot = Partition(sort, l, u);
        if (pivot - l < u - pivot) {
            SortRange(sort, l, pivot - 1);
            l = pivot + 1;
        } else {
            SortRange(sort, pivot + 1, u);
            u = pivot - 1;
        }
    }
}

int SortTable(lua_State * state)
{
    // The comparator, or __lt, runs script code above the sort's recursion.
    LuaStackBound::Check(state);
    luaL_checktype(state, c_Table, LUA_TTABLE);
    const int size = static_cast<int>(lua_objlen(state, c_Table));
    // Enough for the recursion of an array smaller than 2^40.
    luaL_checkstack(state, 40, "");
    if (!lua_isnoneornil(state, c_Order)) {
        luaL_checktype(state, c_Order, LUA_TFUNCTION);
    }
    lua_settop(state, c_Order);
    Sort sort{state, LuaWork(state)};
    SortRange(sort, 1, size);
    sort.work.Flush();
    return 0;
}

} // namespace

void LuaSort::Register(lua_State * state)
{
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_TABLIBNAME);
    lua_pushcfunction(state, &SortTable);
    lua_setfield(state, -2, "sort");
    lua_pop(state, 1);
}

} // namespace zyn
