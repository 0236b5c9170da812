// Unpacks arbitrary bytes as a data package into a scratch folder, as "velmopak unpack"
// does; the folder already holds a link "l" to another folder. A package may be refused,
// never crash, write outside the folder (through the link either) or lose a record without
// an error: after an unpacking that succeeds, every record's file holds its bytes.
#include "FuzzSupport.h"

#include "engine/resources/packages/DataPackageExtractor.h"
#include "engine/resources/packages/DataPackageReader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/InputStream.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string ReadAll(zyn::InputStream & stream)
{
    std::string bytes;
    stream.ReadAll(bytes);
    return bytes;
}

// Aborts when a record's file is missing or holds other bytes than the record.
void CheckUnpacked(const std::string & package, const std::string & folder)
{
    zyn::RefCounterPtr<zyn::impl::DataPackageReader> reader = new zyn::impl::DataPackageReader(package);
    for (const zyn::impl::DataPackageRecord & record : reader->GetPackageRecordList()) {
        zyn::RefCounterPtr<zyn::InputStream> source;
        reader->OpenRecordDataStream(record, source);
        zyn::RefCounterPtr<zyn::InputRandomAccessStream> unpacked;
        zyn::FileSystem::Instance().OpenInputStream(folder + "/" + record.m_Name, unpacked);
        if (ReadAll(*source) != ReadAll(*unpacked)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::QuietLog();
    const std::string package = zyn::fuzz::WriteScratchFile("fuzz.pak", data, size);
    const std::string folder = zyn::fuzz::ScratchFolder::Path() + "/out";
    const std::string elsewhere = zyn::fuzz::ScratchFolder::Path() + "/elsewhere";
    zyn::FileSystem::Instance().CreateFolder(folder);
    zyn::FileSystem::Instance().CreateFolder(elsewhere);
    if (::symlink(elsewhere.c_str(), (folder + "/l").c_str()) != 0) {
        std::abort();
    }
    bool unpacked = false;
    try {
        zyn::impl::DataPackageExtractor(package, folder, nullptr).Extract();
        unpacked = true;
    } catch (const zyn::Exception &) {
    }
    if (unpacked) {
        try {
            CheckUnpacked(package, folder);
        } catch (const zyn::Exception &) {
            std::abort();
        }
    }
    zyn::RefCounterPtr<zyn::DirectoryEnumerator> written;
    zyn::FileSystem::Instance().EnumerateFolder(elsewhere, written);
    zyn::RefCounterPtr<zyn::DirectoryEntry> entry;
    if (written->GetNext(entry)) {
        std::abort();
    }
    zyn::FileSystem::Instance().RemoveFolder(folder);
    return 0;
}
