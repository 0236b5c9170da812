/*
 * Builds a data package from a folder tree. It lists the files and checks their names and the
 * table size, then writes the header, a zeroed placeholder for the table, each record's data
 * (zlib-compressed where the name allows) and finally the real table over the placeholder. Every
 * write after the header goes through the scrambling encoder, keyed by the header's password, and
 * record data also passes through a guard that counts package positions in 64 bits. PackRecord
 * stores offsets and sizes in the records the table is built from, so the table can only be
 * written once every record is packed.
 */
#include "engine/resources/packages/DataPackageCompressor.h"

#include "engine/resources/packages/DataPackageEncoderOutputStream.h"
#include "engine/resources/packages/DataPackageFormat.h"
#include "engine/resources/packages/DataPackageReader.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/SafeFileSaver.h"
#include "engine/runtime/ZlibStreamFactory.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace zyn::impl {
namespace {

// This is the largest package position that the table's 32-bit offsets and sizes can express.
const std::uint64_t c_MaxPackagePosition = 0xFFFFFFFFu;
const unsigned c_CopyBufferSize = 64 * 1024;

// Falls back to the path as given when it cannot be resolved, so comparisons still work on the
// literal text.
std::string ResolvePath(const std::string & path)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

[[noreturn]] void ThrowTooLarge(const std::string & packagePath, const std::string & recordName)
{
    ExceptionStream() << "Data package is too large \"" << packagePath << "\". Record \"" << recordName
                      << "\" does not fit in 4 GiB." << zyn::ExceptionStreamEnd;
}

// Passes bytes on and counts them from a start position in 64 bits, refusing any byte that
// would lie beyond the reach of the table's 32-bit offsets and sizes.
class PositionGuardStream : public OutputStream {
public:
    PositionGuardStream(OutputStream & target, std::uint64_t position, const std::string & packagePath,
                        const std::string & recordName)
        : m_pTarget(&target), m_Position(position), m_PackagePath(packagePath), m_RecordName(recordName)
    {
    }

    void Write(const unsigned char * data, unsigned size) override
    {
        // The check runs before writing, so a refused write leaves none of its bytes in the
        // target. For example, position 4294967000 plus size 400 exceeds the limit and throws.
        if (m_Position + size > c_MaxPackagePosition) {
            ThrowTooLarge(m_PackagePath, m_RecordName);
        }
        m_pTarget->Write(data, size);
        m_Position += size;
    }
    std::string GetName() override { return m_pTarget->GetName(); }
    unsigned GetSize() const override { return m_pTarget->GetSize(); }
    // This is the target's own position. The 64-bit package position comes from
    // GetPackagePosition.
    unsigned GetPosition() const override { return m_pTarget->GetPosition(); }
    std::uint64_t GetPackagePosition() const { return m_Position; }

private:
    RefCounterPtr<OutputStream> m_pTarget;
    std::uint64_t m_Position;
    // The strings are held by reference, so the caller's strings must stay alive as long as the
    // guard is used.
    const std::string & m_PackagePath;
    const std::string & m_RecordName;
};

} // namespace

DataPackageCompressor::DataPackageCompressor(const std::string & folder, const std::string & packagePath,
                                             DataPackageCompressorEventSink * sink)
    : m_Folder(folder), m_PackagePath(packagePath), m_ResolvedPackagePath(ResolvePath(packagePath)), m_pSink(sink)
{
}

void DataPackageCompressor::Compress(std::uint32_t resourceVersion)
{
    // The current time, truncated to 32 bits, becomes the scrambling key.
    Compress(resourceVersion, static_cast<std::uint32_t>(std::time(nullptr)));
}

void DataPackageCompressor::Compress(std::uint32_t resourceVersion, std::uint32_t keyTime)
{
    if (m_pSink != nullptr) {
        m_pSink->OnStructureCreating();
    }
    // The tree is listed before anything is written, and the package and its temporary file
    // are left out of it, so that a package saved inside the folder (anew, or again over an
    // older one) never becomes one of its own records.
    std::vector<DataPackageRecord> records;
    CreatePackageStructure(m_Folder, 0, records);
    // Duplicate names are refused before anything is written.
    DataPackageReader::CheckNamesUnique(m_PackagePath, records);
    const std::uint64_t tableSize = DataPackageFormat::GetTableSize(records);
    // An oversized table fails before the file is opened. The last record's name is reported, or
    // an empty name when the tree holds no files.
    if (DataPackageFormat::c_HeaderSize + tableSize > c_MaxPackagePosition) {
        ThrowTooLarge(m_PackagePath, records.empty() ? std::string() : records.back().m_Name);
    }

    DataPackageFormat::Header header;
    header.m_Password = keyTime;
    header.m_ResourceVersion = resourceVersion;
    // All writing happens inside this callback, so a throw from the guard or from reading a source
    // ends it.
    SafeFileSaver::Save(m_PackagePath, [&](OutputRandomAccessStream & file) {
        DataPackageFormat::WriteHeader(file, header);
        // The header is written in the clear. Every byte from here on is scrambled with the key
        // stored in that header and with the byte's own file position.
        RefCounterPtr<DataPackageEncoderOutputStream> package = new DataPackageEncoderOutputStream(file, header.m_Password);
        // The table's place is filled now and written over once the offsets are known.
        package->WriteBytes(std::vector<unsigned char>(static_cast<std::size_t>(tableSize)));
        // Record data starts right after the header and the table.
        std::uint64_t position = header.GetSize() + tableSize;
        for (DataPackageRecord & record : records) {
            if (m_pSink != nullptr) {
                m_pSink->OnRecordCompressing(record.m_Name, record.m_Compressed);
            }
            // PackRecord fills in the record's offset and sizes and moves position past its data.
            PackRecord(record, *package, position);
        }
        if (m_pSink != nullptr) {
            m_pSink->OnStructureCompressing();
        }
        std::vector<unsigned char> table;
        table.reserve(static_cast<std::size_t>(tableSize));
        // The table holds the record count followed by one entry per record, in the order the
        // records were packed.
        DataPackageFormat::AppendUInt32(table, static_cast<std::uint32_t>(records.size()));
        for (const DataPackageRecord & record : records) {
            DataPackageFormat::AppendEntry(table, record);
        }
        package->SetPosition(static_cast<int>(header.GetSize()), RandomAccessOrigin::Begin);
        package->WriteBytes(table);
    });
}

void DataPackageCompressor::PackRecord(DataPackageRecord & record, OutputStream & package, std::uint64_t & position)
{
    RefCounterPtr<InputRandomAccessStream> source;
    // Each record is read back from the folder by its name, which is relative to the folder.
    FileSystem::Instance().OpenInputStream(m_Folder + "/" + record.m_Name, source);
    RefCounterPtr<PositionGuardStream> guard = new PositionGuardStream(package, position, m_PackagePath, record.m_Name);
    // Uncompressed records go straight to the guard. Compressed ones go through a zlib stream that
    // writes into the guard, so the guard counts stored bytes rather than unpacked ones.
    RefCounterPtr<OutputStream> target = guard.Get();
    if (record.m_Compressed) {
        ZlibStreamFactory::CreateOutputStream(*guard, target);
    }
    std::vector<unsigned char> buffer(c_CopyBufferSize);
    std::uint64_t unpacked = 0;
    unsigned read = 0;
    do {
        source->Read(buffer.data(), c_CopyBufferSize, read);
        unpacked += read;
        // The unpacked size must fit in 32 bits as well, so the copy stops once more than 4 GiB
        // have been read.
        if (unpacked > c_MaxPackagePosition) {
            ThrowTooLarge(m_PackagePath, record.m_Name);
        }
        target->Write(buffer.data(), read);
    } while (read == c_CopyBufferSize);
    // Flushes the zlib stream's remaining output into the guard, which must happen before the
    // guard's position is read.
    target->Finish();
    record.m_Offset = static_cast<std::uint32_t>(position);
    record.m_UnpackedSize = static_cast<std::uint32_t>(unpacked);
    // The stored size is how far the guard moved. A record that starts at 1000 and ends at 1600
    // gets stored size 600, and the next position is 1600.
    record.m_StoredSize = static_cast<std::uint32_t>(guard->GetPackagePosition() - position);
    position = guard->GetPackagePosition();
}

void DataPackageCompressor::CreatePackageStructure(const std::string & folder, unsigned depth,
                                                   std::vector<DataPackageRecord> & records) const
{
    RefCounterPtr<DirectoryEnumerator> enumerator;
    FileSystem::Instance().EnumerateFolder(folder, enumerator);
    RefCounterPtr<DirectoryEntry> entry;
    while (enumerator->GetNext(entry)) {
        // Hidden entries and the package's own output are skipped at every level of the tree.
        if (entry->m_IsHidden || IsOwnOutput(entry->m_Path)) {
            continue;
        }
        if (entry->m_IsDirectory) {
            CreatePackageStructure(entry->m_Path, depth + 1, records);
            continue;
        }
        DataPackageRecord record;
        // depth counts the folders below the root, so the name keeps that many parent folders.
        record.m_Name = CreateDataRecordName(entry->m_Path, depth);
        record.m_Compressed = DataPackageRecord::CanBeCompressed(record.m_Name);
        records.push_back(record);
    }
}

bool DataPackageCompressor::IsOwnOutput(const std::string & path) const
{
    const std::string resolved = ResolvePath(path);
    const std::string temporaries = m_ResolvedPackagePath + SafeFileSaver::c_TemporaryMark;
    // Temporary files are matched by prefix: any resolved path that starts with the package path
    // followed by the temporary mark is left out.
    return resolved == m_ResolvedPackagePath || resolved.compare(0, temporaries.size(), temporaries) == 0;
}

std::string DataPackageCompressor::CreateDataRecordName(const std::string & path, unsigned depth)
{
    std::string name = path;
    // For "C:\data\gfx\a.png" at depth 1, backslashes become slashes and the last slash is the one
    // before "a.png". One step back finds the slash before "gfx", so the name becomes "gfx/a.png".
    std::replace(name.begin(), name.end(), '\\', '/');
    std::size_t slash = name.rfind('/');
    for (unsigned level = 0; level < depth && slash != std::string::npos; ++level) {
        // A slash at index 0 has nothing before it, so the search stops there and the whole name
        // is kept.
        slash = slash == 0 ? std::string::npos : name.rfind('/', slash - 1);
    }
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace zyn::impl
