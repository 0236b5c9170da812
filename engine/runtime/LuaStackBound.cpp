#include "engine/runtime/LuaStackBound.h"

#include <lua5.1/lua.hpp>

#include <pthread.h>

#include <cstdint>

namespace zyn {
namespace {

// The lowest address of the calling thread's stack, which grows down towards it; 0 where the
// system does not tell. Not inlined: its frame would be set up at every check, which every
// resume and pcall makes, for the one call in a thread that asks.
[[gnu::noinline]] std::uintptr_t StackEnd()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return 0;
    }
    void * address = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &address, &size) == 0;
    pthread_attr_destroy(&attributes);
    return known ? reinterpret_cast<std::uintptr_t>(address) : 0;
}

} // namespace

const char LuaStackBound::c_Message[] = "calls nested too deep for the stack";

std::size_t LuaStackBound::Left()
{
    // Asked once for each thread: the bounds of a thread's stack do not change.
    thread_local const std::uintptr_t t_End = StackEnd();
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
