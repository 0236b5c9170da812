/*
 * Decides from a record name's extension whether its kind is worth compressing.
 */
#include "engine/resources/packages/DataPackageRecord.h"

#include "engine/runtime/CharConv.h"

#include <algorithm>
#include <iterator>

namespace zyn::impl {
namespace {

const char * const c_NeverCompressed[] = {"png", "jpg", "jpeg", "jp2", "jpc", "j2c", "pgf", "ogg", "ogv", "pyro"};

} // namespace

bool DataPackageRecord::CanBeCompressed(const std::string & name)
{
    // A name with no dot counts as compressible. Otherwise everything after the last dot is
    // compared: "Logo.PNG" gives "png" and false, "a.b/c" gives "b/c" and true.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return true;
    }
    const std::string extension = CharConv::ToLower(name.substr(dot + 1));
    return std::none_of(std::begin(c_NeverCompressed), std::end(c_NeverCompressed),
                        [&](const char * kind) { return extension == kind; });
}

} // namespace zyn::impl
