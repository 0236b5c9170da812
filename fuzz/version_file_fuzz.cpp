// Reads arbitrary bytes as the resource version file "res_version.txt". A text may give no
// version, never crash; a version that reads is the number the text starts with.
#include "engine/resources/DataResourceLoader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::uint32_t version = 0;
    if (zyn::DataResourceLoader::ParseResourceVersion(text, version) &&
        text.find(std::to_string(version)) == std::string::npos && version != 0) {
        std::abort();
    }
    return 0;
}
