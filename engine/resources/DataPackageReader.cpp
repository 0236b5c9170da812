/*
 * Reads records out of one data package file. The constructor reads the header and then the record
 * table through a stream decoded with the header's password, and indexes the records by lowercase
 * name. Lookups go through that index and open a stream for the record, inflating compressed ones.
 * Names match without regard to case, and a name without an extension is completed to the first
 * record of that name in the same folder.
 */
#include "engine/resources/DataPackageReader.h"

#include "engine/resources/DataPackageFormat.h"
#include "engine/resources/DataPackageInflatedStream.h"
#include "engine/resources/DataPackageRecordStream.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/RandomAccessStreamSentry.h"

#include <set>

namespace zyn::impl {
namespace {

// True only when the last '.', '/' or '\' is a dot, so "a.b/c" has no extension and "a/c.txt" has
// one.
bool HasExtension(const std::string & name)
{
    const std::size_t last = name.find_last_of("./\\");
    return last != std::string::npos && name[last] == '.';
}

} // namespace

DataPackageReader::DataPackageReader(const std::string & path) : m_Path(path)
{
    RefCounterPtr<InputRandomAccessStream> file;
    FileSystem::Instance().OpenInputStream(path, file);
    const DataPackageFormat::Header header = DataPackageFormat::ReadHeader(*file);
    m_Password = header.m_Password;
    m_ResourceVersion = header.m_ResourceVersion;
    const std::uint64_t packageSize = file->GetSize();
    // Every later read, of the table and of the records alike, goes through this decoding stream.
    m_pStream = new DataPackageEncoderInputStream(*file, m_Password);
    m_Records = DataPackageFormat::ReadTable(*m_pStream, packageSize, header.GetSize());
    // Must run only after m_Records is filled, and m_Records must not change afterwards, since the
    // map stores pointers into it.
    CreateRecordSearchMap();
    WriteFrameworkRecord(e_LogRecord::Info, "Game data package opened. Path: " + m_Path);
}

DataPackageReader::~DataPackageReader()
{
    m_pStream = nullptr;
    m_SearchMap.clear();
    m_Records.clear();
    WriteFrameworkRecord(e_LogRecord::Info, "Game data package closed. Path: " + m_Path);
}

std::string DataPackageReader::GetPackagePath() const
{
    return m_pStream->GetName();
}

unsigned DataPackageReader::GetPackageSize() const
{
    return m_pStream->GetSize();
}

bool DataPackageReader::OpenRecordDataStream(const std::string & name, RefCounterPtr<InputStream> & out) const
{
    const DataPackageRecord * record = FindPackageRecord(name);
    if (record == nullptr) {
        return false;
    }
    OpenRecordDataStream(*record, out);
    return true;
}

void DataPackageReader::OpenRecordDataStream(const DataPackageRecord & record, RefCounterPtr<InputStream> & out) const
{
    RefCounterPtr<DataPackageRecordStream> stream = new DataPackageRecordStream(*m_pStream, record);
    // There are three cases. Compressed records are inflated to m_UnpackedSize, uncompressed
    // records whose name allows compression get a sentry wrapper, and all others are handed out as
    // the raw record stream.
    if (record.m_Compressed) {
        out = new DataPackageInflatedStream(*stream, record.m_UnpackedSize);
    } else if (DataPackageRecord::CanBeCompressed(record.m_Name)) {
        RandomAccessStreamSentry::Create(*stream, out);
    } else {
        out = stream.Get();
    }
}

const DataPackageRecord * DataPackageReader::FindPackageRecord(const std::string & name) const
{
    const std::string key = CreateRecordSearchKey(name);
    if (!HasExtension(key)) {
        // The first "name.extension" in the same folder: a record below a folder named
        // "name.something" is not a completion of the name.
        const std::string prefix = key + ".";
        // The map is ordered, so every key that starts with the prefix follows lower_bound in one
        // run. Example: for "ui/menu", the key "ui/menu.old/a.xml" sorts before "ui/menu.xml" and
        // is skipped for its slash, so "ui/menu.xml" is returned.
        for (auto candidate = m_SearchMap.lower_bound(prefix);
             candidate != m_SearchMap.end() && candidate->first.compare(0, prefix.size(), prefix) == 0; ++candidate) {
            if (candidate->first.find('/', prefix.size()) == std::string::npos) {
                return candidate->second;
            }
        }
    }
    // Reached when the name has an extension or no completion was found, so a record stored
    // without an extension can still match exactly.
    const auto found = m_SearchMap.find(key);
    return found == m_SearchMap.end() ? nullptr : found->second;
}

void DataPackageReader::CheckNamesUnique(const std::string & packagePath, const std::vector<DataPackageRecord> & records)
{
    std::set<std::string> keys;
    for (const DataPackageRecord & record : records) {
        // Keys are lowercased, so "A.txt" and "a.txt" count as duplicates and raise the
        // ExceptionStream error.
        if (!keys.insert(CreateRecordSearchKey(record.m_Name)).second) {
            ExceptionStream() << "Data package has two records of one name \"" << packagePath << "\". Record \""
                              << record.m_Name << "\"." << zyn::ExceptionStreamEnd;
        }
    }
}

void DataPackageReader::CreateRecordSearchMap()
{
    // Checked first because emplace keeps the first entry of a key, and a later duplicate would
    // otherwise vanish without a word.
    CheckNamesUnique(m_Path, m_Records);
    for (const DataPackageRecord & record : m_Records) {
        m_SearchMap.emplace(CreateRecordSearchKey(record.m_Name), &record);
    }
}

std::string DataPackageReader::CreateRecordSearchKey(const std::string & name)
{
    return CharConv::ToLower(name);
}

} // namespace zyn::impl
