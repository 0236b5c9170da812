/*
 * Builds and throws stream failure messages, and turns errno values into text.
 */
#include "engine/runtime/StreamError.h"

#include "engine/runtime/Exception.h"

#include <cstring>

namespace zyn::impl {

void ThrowStreamError(const std::string & lead, const std::string & name, const std::string & detail,
    const char * separator)
{
    // Example: lead "Cannot open", name "a.txt" and detail "No such file." give: Cannot open
    // "a.txt". No such file.
    std::string message = lead + " \"" + name + "\".";
    if (!detail.empty()) {
        message += separator + detail;
    }
    throw Exception(message, detail);
}

std::string SystemErrorText(int error)
{
    return std::string(std::strerror(error)) + ".";
}

} // namespace zyn::impl
