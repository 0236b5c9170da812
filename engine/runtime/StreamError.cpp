#include "engine/runtime/StreamError.h"

#include "engine/runtime/ExceptionStream.h"

#include <cstring>

namespace zyn::impl {

void ThrowStreamError(const std::string & lead, const std::string & name, const std::string & detail,
    const char * separator)
{
    ExceptionStream stream;
    stream << lead << " \"" << name << "\".";
    if (!detail.empty()) {
        stream << separator << detail;
    }
    stream << zyn::ExceptionStreamEnd;
}

std::string SystemErrorText(int error)
{
    return std::string(std::strerror(error)) + ".";
}

} // namespace zyn::impl
