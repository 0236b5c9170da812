/*
 * Builds the engine's exceptions. Each constructor with a message logs it once through
 * WriteFrameworkRecord. The Throw helpers compose fixed messages with ExceptionStream, whose end
 * tag throws the Exception and so writes that record.
 */
#include "engine/runtime/Exception.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/PlatformServices.h"

namespace zyn {

Exception::Exception(const std::string & message) : m_Message(message)
{
    WriteFrameworkRecord(e_LogRecord::Exception, m_Message);
}

// Delegates so that only the message is logged: the reason is set afterwards and never reaches the
// log.
Exception::Exception(const std::string & message, const std::string & reason) : Exception(message)
{
    m_Reason = reason;
}

void Exception::ReportError() const
{
    PlatformServices::Get().showError("ZYN1 Exception", m_Message);
}

void Exception::ThrowInvalidCallException(const std::string & name)
{
    // For example, name "Load" gives "Invalid call. Function Load."; the end tag throws, so these
    // helpers never return.
    ExceptionStream() << "Invalid call. Function " << name << "." << ExceptionStreamEnd;
}

void Exception::ThrowInvalidArgumentException(const std::string & name)
{
    ExceptionStream() << "Invalid argument. Function " << name << "." << ExceptionStreamEnd;
}

void Exception::ThrowNotImplementedException(const std::string & name)
{
    ExceptionStream() << "Function " << name << " is not implemented." << ExceptionStreamEnd;
}

void Exception::ThrowResourceNotFoundException(const std::string & name)
{
    ExceptionStream() << "Resource is not found or invalid \"" << name << "\"." << ExceptionStreamEnd;
}

} // namespace zyn
