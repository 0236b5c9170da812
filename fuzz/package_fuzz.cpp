// Opens arbitrary bytes as a data package and reads every record to its end. Damaged
// packages must give Exceptions, never crashes, leaks or huge allocations.
#include "engine/resources/packages/DataPackageReader.h"
#include "engine/runtime/Exception.h"

#include "support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The reader opens packages by path, so each input goes through one file of this process,
// removed when the process ends.
const std::string & PackagePath()
{
    static const zyn::test::TempFolder s_Folder;
    static const std::string s_Path = s_Folder / "fuzz.pak";
    return s_Path;
}

void ReadToEnd(zyn::InputStream & stream)
{
    std::vector<unsigned char> buffer(4096);
    unsigned read = 0;
    do {
        stream.Read(buffer.data(), static_cast<unsigned>(buffer.size()), read);
    } while (read == buffer.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    std::FILE * file = std::fopen(PackagePath().c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    try {
        zyn::RefCounterPtr<zyn::impl::DataPackageReader> reader = new zyn::impl::DataPackageReader(PackagePath());
        for (const zyn::impl::DataPackageRecord & record : reader->GetPackageRecordList()) {
            try {
                zyn::RefCounterPtr<zyn::InputStream> stream;
                reader->OpenRecordDataStream(record, stream);
                ReadToEnd(*stream);
                if (reader->OpenRecordDataStream(record.m_Name, stream)) {
                    ReadToEnd(*stream);
                }
            } catch (const zyn::Exception &) {
                // A damaged record; the others are still read.
            }
        }
    } catch (const zyn::Exception &) {
        // Not a valid package.
    }
    return 0;
}
