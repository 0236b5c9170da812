/*
 * Runs a host function for Lua inside a try block and turns any thrown C++ exception into a
 * HostCallFailure, which the caller raises afterwards.
 */
#include "engine/runtime/HostCallFailure.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/LuaError.h"

#include <lua5.1/lua.hpp>

#include <functional>

namespace zyn {

bool HostCallFailure::CallCaught(lua_State * state, int & results, HostCallFailure & failure)
{
    auto & function = *static_cast<std::function<int(lua_State *)> *>(lua_touserdata(state, lua_upvalueindex(1)));
    try {
        results = function(state);
        return true;
    } catch (const impl::QuitException &) {
        failure.quit = true;
        failure.message = "Quit requested.";
    } catch (const Exception & e) {
        failure.message = e.GetErrorMessage();
    } catch (const LuaError & e) {
        // Keeps the argument position and expected type, from which Lua builds its own argument
        // message.
        failure.message = e.what();
        failure.argument = e.GetArgumentPosition();
        failure.expectedType = e.GetExpectedType();
    } catch (const std::exception & e) {
        failure.message = e.what();
    }
    return false;
}

} // namespace zyn
