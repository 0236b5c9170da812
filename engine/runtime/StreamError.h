#pragma once

#include <string>

namespace zyn::impl {

// Throws the stream failure text: lead, a blank, the name in double quotes, a full stop and,
// when there is one, the separator and the detail, which is also the exception's reason.
[[noreturn]] void ThrowStreamError(const std::string & lead, const std::string & name,
    const std::string & detail = "", const char * separator = " ");

// The C library's text for an errno value, followed by a full stop.
std::string SystemErrorText(int error);

} // namespace zyn::impl
