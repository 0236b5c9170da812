#pragma once

#include <exception>
#include <string>

namespace zyn {

// The engine's one failure type. Building an exception with a message writes that message
// to the engine log as an "(Exception)" record; copies and re-throws write nothing.
class Exception : public std::exception {
public:
    explicit Exception(const std::string & message);
    // A failure the system gave a reason for ("No space left on device."), which callers may
    // show apart from the message and its paths.
    Exception(const std::string & message, const std::string & reason);
    Exception(const Exception &) = default;
    Exception & operator=(const Exception &) = default;

    std::string GetErrorMessage() const { return m_Message; }
    // Empty when the failure had no reason of the system's.
    const std::string & GetReason() const { return m_Reason; }
    // The system's reason when there is one, else the message: why, in words for a player.
    const std::string & GetReasonOrMessage() const { return m_Reason.empty() ? m_Message : m_Reason; }
    const char * what() const noexcept override { return m_Message.c_str(); }

    // Shows the message in the error box "ZYN1 Exception".
    virtual void ReportError() const;

    [[noreturn]] static void ThrowInvalidCallException(const std::string & name);
    [[noreturn]] static void ThrowInvalidArgumentException(const std::string & name);
    [[noreturn]] static void ThrowNotImplementedException(const std::string & name);
    [[noreturn]] static void ThrowResourceNotFoundException(const std::string & name);

protected:
    Exception() = default;

private:
    std::string m_Message;
    std::string m_Reason;
};

namespace impl {

// Unwinds a running game to its top-level loop, which ends the run normally. Not a
// failure: it carries no message and logs nothing.
class QuitException : public Exception {
public:
    QuitException() = default;
};

} // namespace impl
} // namespace zyn
