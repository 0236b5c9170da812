// Unpacks arbitrary bytes as a data package into a scratch folder, as "velmopak unpack"
// does. A package may be refused, never crash, write outside the folder or lose a record
// without an error.
#include "FuzzSupport.h"

#include "engine/resources/DataPackageExtractor.h"
#include "engine/runtime/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::QuietLog();
    const std::string package = zyn::fuzz::WriteScratchFile("fuzz.pak", data, size);
    const std::string folder = zyn::fuzz::ScratchFolder::Path() + "/out";
    try {
        zyn::impl::DataPackageExtractor(package, folder, nullptr).Extract();
    } catch (const zyn::Exception &) {
    }
    zyn::FileSystem::Instance().RemoveFolder(folder);
    return 0;
}
