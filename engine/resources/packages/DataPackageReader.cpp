/*
 * Opens a package file. It reads the plain header, wraps the file in the descrambling stream,
 * reads the record table through it and builds a search table of lower-cased names sorted for
 * binary search. A lookup goes from a name to its key, through FindPackageRecord, to a stream
 * picked by the record's compression flag and kind. Keys are lowered eight bytes at a time while
 * the name is ASCII.
 */
#include "engine/resources/packages/DataPackageReader.h"

#include "engine/resources/packages/DataPackageFormat.h"
#include "engine/resources/packages/DataPackageInflatedStream.h"
#include "engine/resources/packages/DataPackageRecordStream.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/RandomAccessStreamSentry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

namespace zyn::impl {
namespace {

// The ASCII capitals of a word of bytes below 0x80 in lower case, all eight at once: adding
// 0x80 - 'A' sets the top bit of the bytes from 'A' on, adding 0x80 - 'Z' - 1 that of the
// bytes after 'Z'.
std::uint64_t LowerAsciiWord(std::uint64_t word)
{
    constexpr std::uint64_t c_Bytes = 0x0101010101010101u;
    // Every byte is below 0x80, so each byte's sum stays under 0x100 and no carry crosses into the
    // next byte.
    const std::uint64_t fromA = word + (0x80 - 'A') * c_Bytes;
    const std::uint64_t afterZ = word + (0x80 - 'Z' - 1) * c_Bytes;
    // For 'M' (0x4D): 0x4D + 0x3F = 0x8C has the top bit set, while 0x4D + 0x25 = 0x72 has not, so
    // it counts as a capital; '[' (0x5B) sets both and does not count.
    const std::uint64_t capitals = fromA & ~afterZ & (0x80 * c_Bytes);
    // Shifting 0x80 right by two gives 0x20 in the same byte, the bit that turns 'M' into 'm'
    // (0x6D).
    return word | (capitals >> 2);
}

void ThrowRepeatedName(const std::string & packagePath, const std::string & recordName)
{
    ExceptionStream() << "Data package has two records of one name \"" << packagePath << "\". Record \"" << recordName
                      << "\"." << zyn::ExceptionStreamEnd;
}

bool HasExtension(const std::string & name)
{
    // The last dot, slash or backslash decides: "ui/logo.png" has an extension, while
    // "ui.old/logo" has none, because a slash comes after its dot.
    const std::size_t last = name.find_last_of("./\\");
    return last != std::string::npos && name[last] == '.';
}

} // namespace

DataPackageReader::DataPackageReader(const std::string & path) : m_Path(path)
{
    RefCounterPtr<InputRandomAccessStream> file;
    FileSystem::Instance().OpenInputStream(path, file);
    // The header is read from the plain file first; its size (10 or 14) tells where the scrambled
    // table starts.
    const DataPackageFormat::Header header = DataPackageFormat::ReadHeader(*file);
    m_Password = header.m_Password;
    m_ResourceVersion = header.m_ResourceVersion;
    const std::uint64_t packageSize = file->GetSize();
    m_pStream = new DataPackageEncoderInputStream(*file, m_Password);
    // The table is checked against the file's whole size, taken from the plain stream.
    m_Records = DataPackageFormat::ReadTable(*m_pStream, packageSize, header.GetSize());
    // Throws when two names give one key, so the constructor never finishes with ambiguous
    // lookups.
    CreateRecordSearchTable();
    WriteFrameworkRecord(e_LogRecord::Info, "Game data package opened. Path: " + m_Path);
}

DataPackageReader::~DataPackageReader()
{
    m_pStream = nullptr;
    m_SearchTable.clear();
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
    const SearchEntry * entry = FindPackageRecord(name);
    if (entry == nullptr) {
        return false;
    }
    OpenRecordDataStream(*entry->m_pRecord, entry->m_CanBeCompressed, out);
    return true;
}

void DataPackageReader::OpenRecordDataStream(const DataPackageRecord & record, RefCounterPtr<InputStream> & out) const
{
    OpenRecordDataStream(record, DataPackageRecord::CanBeCompressed(record.m_Name), out);
}

void DataPackageReader::OpenRecordDataStream(const DataPackageRecord & record, bool canBeCompressed,
                                             RefCounterPtr<InputStream> & out) const
{
    // The record stream reads at absolute offsets of the shared scrambled stream, so several open
    // records do not disturb each other.
    RefCounterPtr<DataPackageRecordStream> stream = new DataPackageRecordStream(*m_pStream, record);
    if (record.m_Compressed) {
        // A compressed record is inflated whatever its kind.
        out = new DataPackageInflatedStream(*stream, record.m_UnpackedSize);
    } else if (canBeCompressed) {
        // Uncompressed records of compressible kinds are wrapped by RandomAccessStreamSentry; per
        // the header, these come without random access, like inflated ones.
        RandomAccessStreamSentry::Create(*stream, out);
    } else {
        // Only kinds that are never compressed get the record stream itself, which allows seeking.
        out = stream.Get();
    }
}

const DataPackageReader::SearchEntry * DataPackageReader::FindPackageRecord(const std::string & name) const
{
    const auto lowerBound = [this](const std::string & key) {
        return std::lower_bound(m_SearchTable.begin(), m_SearchTable.end(), key,
                                [](const SearchEntry & entry, const std::string & k) { return entry.m_Key < k; });
    };
    std::string key = CreateRecordSearchKey(name);
    if (!HasExtension(key)) {
        // The first "name.extension" in the same folder: a record below a folder named
        // "name.something" is not a completion of the name.
        const std::size_t length = key.size();
        key += '.';
        // Example: "ui/button" searches from "ui/button." and returns "ui/button.png" before
        // "ui/button.xml". "ui/button.old/x.png" shares the prefix but is skipped for the slash
        // after it.
        for (auto candidate = lowerBound(key);
             candidate != m_SearchTable.end() && candidate->m_Key.compare(0, key.size(), key) == 0; ++candidate) {
            if (candidate->m_Key.find('/', key.size()) == std::string::npos) {
                return &*candidate;
            }
        }
        // No completion was found, so the dot is removed and the exact name is tried.
        key.resize(length);
    }
    const auto found = lowerBound(key);
    return found == m_SearchTable.end() || found->m_Key != key ? nullptr : &*found;
}

void DataPackageReader::CheckNamesUnique(const std::string & packagePath, const std::vector<DataPackageRecord> & records)
{
    // The first record whose key is already in the set is the one named, in table order.
    std::set<std::string> keys;
    for (const DataPackageRecord & record : records) {
        if (!keys.insert(CreateRecordSearchKey(record.m_Name)).second) {
            ThrowRepeatedName(packagePath, record.m_Name);
        }
    }
}

void DataPackageReader::CreateRecordSearchTable()
{
    m_SearchTable.reserve(m_Records.size());
    for (const DataPackageRecord & record : m_Records) {
        std::string key = CreateRecordSearchKey(record.m_Name);
        const bool canBeCompressed = DataPackageRecord::CanBeCompressed(key);
        m_SearchTable.push_back({std::move(key), &record, canBeCompressed});
    }
    // Stable, so that records of one key stay in the package's order: the one named in the
    // error is the first that repeats an earlier record's key, as CheckNamesUnique names it.
    std::stable_sort(m_SearchTable.begin(), m_SearchTable.end(),
                     [](const SearchEntry & a, const SearchEntry & b) { return a.m_Key < b.m_Key; });
    // Within each equal-key run of the stable sort, the entries after the first repeat an earlier
    // record.
    const DataPackageRecord * repeated = nullptr;
    for (std::size_t i = 1; i < m_SearchTable.size(); ++i) {
        const SearchEntry & entry = m_SearchTable[i];
        // The lowest address among the repeats is the earliest of them in m_Records, the record
        // CheckNamesUnique would also name.
        if (entry.m_Key == m_SearchTable[i - 1].m_Key && (!repeated || entry.m_pRecord < repeated)) {
            repeated = entry.m_pRecord;
        }
    }
    if (repeated) {
        ThrowRepeatedName(m_Path, repeated->m_Name);
    }
}

std::string DataPackageReader::CreateRecordSearchKey(const std::string & name)
{
    // Record names are nearly always ASCII: lowered a word at a time, the others through
    // the Unicode tables.
    constexpr std::uint64_t c_HighBits = 0x8080808080808080u;
    std::string key = name;
    std::size_t i = 0;
    // Whole 8-byte words first; the tail of fewer than eight bytes is done one byte at a time.
    for (; i + sizeof(std::uint64_t) <= key.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, key.data() + i, sizeof(word));
        // Any byte with its top bit set means the name is not ASCII. The whole original name is
        // then lowered by CharConv, and the words already done are dropped.
        if (word & c_HighBits) {
            return CharConv::ToLower(name);
        }
        word = LowerAsciiWord(word);
        std::memcpy(&key[i], &word, sizeof(word));
    }
    for (; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (c & 0x80) {
            return CharConv::ToLower(name);
        }
        key[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return key;
}

} // namespace zyn::impl
