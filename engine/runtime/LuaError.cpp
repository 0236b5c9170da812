/*
 * Builds the wrong-argument LuaError: a short message, with the position and expected type kept
 * apart.
 */
#include "engine/runtime/LuaError.h"

#include <string>

namespace zyn {

LuaError LuaError::WrongArgumentType(int position, const char * expectedType)
{
    // Position 2 gives "bad argument #2".
    LuaError error(std::string("bad argument #") + std::to_string(position));
    error.m_ArgumentPosition = position;
    error.m_ExpectedType = expectedType;
    return error;
}

} // namespace zyn
