#include "engine/runtime/Exception.h"

#include "engine/platform/MessageBox.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"

namespace zyn {

Exception::Exception(const std::string & message) : m_Message(message)
{
    WriteFrameworkRecord(e_LogRecord::Exception, m_Message);
}

void Exception::ReportError() const
{
    MessageBox::Show("ZYN1 Exception", m_Message, e_MessageBoxIcon::Error, e_MessageBoxButtons::Ok);
}

void Exception::ThrowInvalidCallException(const std::string & name)
{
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
