#include "engine/runtime/ZlibError.h"

#include "engine/runtime/StreamError.h"

#include <zlib.h>

namespace zyn::impl {

void ThrowZlibError(const std::string & lead, const std::string & name, int code)
{
    // zError indexes its table without a bounds check.
    const bool known = code >= Z_VERSION_ERROR && code <= Z_NEED_DICT;
    ThrowStreamError(lead, name, std::string("Zip error: ") + (known ? zError(code) : ""));
}

} // namespace zyn::impl
