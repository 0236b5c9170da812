#pragma once

#include "engine/resources/packages/DataPackageEncoderInputStream.h"
#include "engine/resources/packages/DataPackageRecord.h"
#include "engine/runtime/InputStream.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::impl {

// One open data package: its header values and record table in memory, and a stream per
// record on request. Record names are looked up without regard to letter case.
class DataPackageReader : public RefCounter {
public:
    // Reads and checks the header and the whole record table; throws an Exception naming
    // the package when it is not a valid package.
    explicit DataPackageReader(const std::string & path);
    ~DataPackageReader() override;

    std::string GetPackagePath() const;
    unsigned GetPackageSize() const;
    std::uint32_t GetPackagePassword() const { return m_Password; }
    std::uint32_t GetResourceVersion() const { return m_ResourceVersion; }
    // In table order.
    const std::vector<DataPackageRecord> & GetPackageRecordList() const { return m_Records; }

    // False when no record has the name. A name without extension finds the alphabetically
    // first record named like it with any extension, else a record of exactly that name.
    // Compressed records come inflated; records of kinds that can be compressed come without
    // random access either way; the others are random-access.
    bool OpenRecordDataStream(const std::string & name, RefCounterPtr<InputStream> & out) const;
    // The same for a record of the list.
    void OpenRecordDataStream(const DataPackageRecord & record, RefCounterPtr<InputStream> & out) const;

    // Two records that one locator would find (names that differ only in letter case) make
    // a package whose content depends on which one a reader takes: throws an Exception naming
    // the package and the record.
    static void CheckNamesUnique(const std::string & packagePath, const std::vector<DataPackageRecord> & records);

private:
    // A record by its lower-case name, with what opening it needs to know decided once.
    struct SearchEntry {
        std::string m_Key;
        const DataPackageRecord * m_pRecord;
        bool m_CanBeCompressed;
    };

    const SearchEntry * FindPackageRecord(const std::string & name) const;
    void OpenRecordDataStream(const DataPackageRecord & record, bool canBeCompressed,
                              RefCounterPtr<InputStream> & out) const;
    void CreateRecordSearchTable();
    static std::string CreateRecordSearchKey(const std::string & name);

    std::string m_Path;
    RefCounterPtr<DataPackageEncoderInputStream> m_pStream;
    std::uint32_t m_Password = 0;
    std::uint32_t m_ResourceVersion = 0;
    std::vector<DataPackageRecord> m_Records;
    // Sorted by key: a binary search finds a name, and the names that complete one lie
    // together.
    std::vector<SearchEntry> m_SearchTable;
};

} // namespace zyn::impl
