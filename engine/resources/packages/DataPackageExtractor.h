#pragma once

#include <string>

namespace zyn::impl {

class DataPackageReader;
class DataPackageRecord;

// Told how unpacking goes along.
class DataPackageExtractorEventSink {
public:
    virtual ~DataPackageExtractorEventSink() = default;
    virtual void OnStructureReading() {}
    virtual void OnRecordExtracting(const std::string & /*name*/, bool /*compressed*/) {}
};

// Unpacks every record of a data package into a folder tree.
class DataPackageExtractor {
public:
    // The sink is not owned and may be null.
    DataPackageExtractor(const std::string & packagePath, const std::string & folder,
                         DataPackageExtractorEventSink * sink);

    // Writes every record as a file under the folder, creating folders as needed. A package
    // holding a record name that could reach outside the folder (absolute, a ".." segment, a
    // backslash), or two records that name one file ("a/./b" and "a/b"), is refused before
    // anything is created; so is a package whose record would be written where the folder
    // already holds a symbolic link, in place of the file or of a folder on its way.
    void Extract();

private:
    static void CheckRecordName(const std::string & packagePath, const std::string & name);
    // file is the record's path below the folder.
    void CheckNoLinkOnTheWay(const std::string & file, const std::string & recordName) const;
    void ExtractRecord(const DataPackageReader & package, const DataPackageRecord & record);

    std::string m_PackagePath;
    std::string m_Folder;
    DataPackageExtractorEventSink * m_pSink;
};

} // namespace zyn::impl
