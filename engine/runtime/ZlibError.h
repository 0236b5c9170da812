#pragma once

#include <string>

namespace zyn::impl {

// Throws lead, the stream's name in quotes, and "Zip error: " with zlib's text for code.
[[noreturn]] void ThrowZlibError(const std::string & lead, const std::string & name, int code);

} // namespace zyn::impl
