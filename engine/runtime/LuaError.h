#pragma once

#include <exception>
#include <string>

namespace zyn {

// A Lua error that a function offered to scripts raises by throwing: the function wrapper of
// LuaMachine turns it into the Lua error itself once the C++ frames are gone. Unlike
// Exception it writes nothing to the log, since scripts use errors for control flow too.
class LuaError : public std::exception {
public:
    // The script sees exactly this message, without a position.
    explicit LuaError(std::string message) : m_Message(std::move(message)) {}

    // Lua's own "bad argument" error for the argument at position, which is not of the
    // expected type, a literal such as "number" or "string": the message and the caller's
    // position are made by Lua as for a C function that checks its arguments with the
    // auxiliary library.
    static LuaError WrongArgumentType(int position, const char * expectedType);

    const char * what() const noexcept override { return m_Message.c_str(); }
    // 0 unless the error is about a wrong argument.
    int GetArgumentPosition() const { return m_ArgumentPosition; }
    const char * GetExpectedType() const { return m_ExpectedType; }

private:
    std::string m_Message;
    int m_ArgumentPosition = 0;
    const char * m_ExpectedType = "";
};

} // namespace zyn
