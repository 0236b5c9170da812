#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/ZlibStreamFactory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Broken compressed data and lying unpacked sizes must end in an Exception, never in a crash
// or an allocation the data cannot fill. The first four bytes are the declared size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    if (size < 4) {
        return 0;
    }
    const unsigned declared = unsigned(data[0]) | unsigned(data[1]) << 8 | unsigned(data[2]) << 16
        | unsigned(data[3]) << 24;
    zyn::RefCounterPtr<zyn::MemoryInputStream> source =
        new zyn::MemoryInputStream(data + 4, static_cast<unsigned>(size - 4), "fuzz");
    zyn::RefCounterPtr<zyn::InputStream> zip;
    zyn::ZlibStreamFactory::CreateInputStream(*source, declared, zip);
    try {
        std::vector<unsigned char> bytes;
        zip->ReadAll(bytes);
        zip->Skip(declared & 0xFFFF);
    } catch (const zyn::Exception &) {
    }
    return 0;
}
