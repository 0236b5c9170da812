#pragma once

#include "engine/resources/packages/DataPackageRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {
class OutputStream;
} // namespace zyn

namespace zyn::impl {

// Told how packing goes along.
class DataPackageCompressorEventSink {
public:
    virtual ~DataPackageCompressorEventSink() = default;
    virtual void OnStructureCreating() {}
    virtual void OnRecordCompressing(const std::string & /*name*/, bool /*compressed*/) {}
    virtual void OnStructureCompressing() {}
};

// Packs every file of a folder tree, hidden entries left out, into a data package.
class DataPackageCompressor {
public:
    // The sink is not owned and may be null.
    DataPackageCompressor(const std::string & folder, const std::string & packagePath,
                          DataPackageCompressorEventSink * sink);

    // Writes the package with the given resource version. The package is saved whole or
    // not at all: an existing package stays as it was when anything fails. A package whose
    // offsets or sizes would not fit in 32 bits is refused.
    void Compress(std::uint32_t resourceVersion);
    // The same with the given seconds since 1970 in place of the clock's as the package's
    // key, so that a build can make the same bytes again.
    void Compress(std::uint32_t resourceVersion, std::uint32_t keyTime);

private:
    void CreatePackageStructure(const std::string & folder, unsigned depth,
                                std::vector<DataPackageRecord> & records) const;
    // The package, or the temporary file it is written to, lying inside the folder.
    bool IsOwnOutput(const std::string & path) const;
    static std::string CreateDataRecordName(const std::string & path, unsigned depth);
    // Writes the record's data at `position` and advances it.
    void PackRecord(DataPackageRecord & record, OutputStream & package, std::uint64_t & position);

    std::string m_Folder;
    std::string m_PackagePath;
    // m_PackagePath absolute and free of links, as files of the tree are compared with it.
    std::string m_ResolvedPackagePath;
    DataPackageCompressorEventSink * m_pSink;
};

} // namespace zyn::impl
