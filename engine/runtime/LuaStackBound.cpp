#include "engine/runtime/LuaStackBound.h"

#include "engine/runtime/PlatformServices.h"

#include <lua5.1/lua.hpp>

#include <cstdint>

namespace zyn {

const char LuaStackBound::c_Message[] = "calls nested too deep for the stack";

std::size_t LuaStackBound::Left()
{
    // Asked once for each thread: the bounds of a thread's stack do not change.
    thread_local const std::uintptr_t t_End = PlatformServices::Get().stackEnd();
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return here > t_End ? here - t_End : 0;
}

void LuaStackBound::Check(lua_State * state)
{
    if (!HasRoom()) {
        luaL_error(state, "%s", c_Message);
    }
}

} // namespace zyn
