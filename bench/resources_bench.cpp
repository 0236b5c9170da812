/*
 * Builds package files in one temporary folder, each built once on first use through function
 * statics. A package is a plain header followed by its table and the records' bytes, all scrambled
 * together. The benchmarks open a package of 10 000 records and read a 4 MiB record, stored or
 * compressed, in pieces of several sizes. They compare that with the same bytes in a loose file
 * and with zlib inflating them in memory. They also measure the engine's reader against a plain
 * stdio reader on the same stored records, using the thread's processor time.
 */
#include "engine/resources/packages/DataPackageFormat.h"
#include "engine/resources/packages/DataPackageReader.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/RandomAccessStream.h"

#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using zyn::impl::DataPackageRecord;
namespace Format = zyn::impl::DataPackageFormat;

// 4 << 20 is 4 194 304 bytes: the size of RecordData, of both records of DataPackage and of the
// loose file, and the unit of every bytes-processed counter here.
const unsigned c_RecordSize = 4u << 20;

// Files of one benchmark run, removed at the end of the process.
class BenchFiles {
public:
    // Returns the full path, which the callers keep in their statics and hand to the readers.
    std::string Write(const std::string & name, const std::vector<unsigned char> & bytes)
    {
        const std::string path = m_Folder / name;
        zyn::test::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }

private:
    zyn::test::TempFolder m_Folder;
};

BenchFiles & Files()
{
    // One folder for the whole process, so the paths that the package functions cache stay valid
    // across every benchmark run.
    static BenchFiles s_Files;
    return s_Files;
}

// Text-like bytes that zlib compresses to about a third.
const std::vector<unsigned char> & RecordData()
{
    // A linear congruential generator with a fixed seed, so the bytes are the same on every run.
    static const std::vector<unsigned char> s_Data = [] {
        std::vector<unsigned char> data(c_RecordSize);
        unsigned state = 12345;
        for (unsigned char & byte : data) {
            state = state * 214013 + 2531011;
            // (state >> 16) % 16 is 0 to 15, so every byte is one of the 16 letters 'a' to 'p'.
            byte = static_cast<unsigned char>('a' + ((state >> 16) % 16));
        }
        return data;
    }();
    return s_Data;
}

const std::vector<unsigned char> & CompressedData()
{
    static const std::vector<unsigned char> s_Compressed = [] {
        const std::vector<unsigned char> & data = RecordData();
        // compressBound gives the largest output zlib may need. compress then writes the real
        // length back into size, and resize trims the vector to it.
        uLongf size = compressBound(static_cast<uLong>(data.size()));
        std::vector<unsigned char> compressed(size);
        compress(compressed.data(), &size, data.data(), static_cast<uLong>(data.size()));
        compressed.resize(size);
        return compressed;
    }();
    return s_Compressed;
}

// A package whose records carry the given stored bytes, laid out as the writer lays them out.
std::string WritePackage(const std::string & name, std::vector<DataPackageRecord> records,
                         const std::vector<std::vector<unsigned char>> & stored)
{
    const std::uint32_t password = 0x5EED1234;
    Format::Header header;
    header.m_Password = password;
    // The header is copied byte for byte: the magic, a byte 2, the password and a zero word. Only
    // what follows it is scrambled.
    std::vector<unsigned char> bytes(std::begin(Format::c_Magic), std::end(Format::c_Magic));
    bytes.push_back(2);
    Format::AppendUInt32(bytes, password);
    Format::AppendUInt32(bytes, 0);
    // Records follow the header and the table back to back. Each offset is the previous offset
    // plus the previous stored size, so in DataPackage the packed record starts 4 194 304 bytes
    // after the stored one.
    std::uint32_t position = static_cast<std::uint32_t>(Format::c_HeaderSize + Format::GetTableSize(records));
    std::vector<unsigned char> table;
    Format::AppendUInt32(table, static_cast<std::uint32_t>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        // records is a copy, so filling in offsets and stored sizes here leaves the caller's
        // vector, such as the SmallRecords static, untouched.
        records[i].m_Offset = position;
        records[i].m_StoredSize = static_cast<std::uint32_t>(stored[i].size());
        position += records[i].m_StoredSize;
        Format::AppendEntry(table, records[i]);
    }
    // The data goes in the same order as the entries, which is what keeps the offsets computed
    // above correct.
    for (const std::vector<unsigned char> & data : stored) {
        table.insert(table.end(), data.begin(), data.end());
    }
    // Table and data are scrambled as one run starting at file position c_HeaderSize. The plain
    // reader's mask likewise works from absolute file positions.
    Format::Scramble(table.data(), table.size(), Format::c_HeaderSize, password);
    bytes.insert(bytes.end(), table.begin(), table.end());
    return Files().Write(name, bytes);
}

const std::string & ManyRecordsPackage()
{
    static const std::string s_Path = [] {
        // 10 000 records of 16 bytes each, with i / 100 spreading them over level0 to level99.
        std::vector<DataPackageRecord> records(10000);
        std::vector<std::vector<unsigned char>> stored(records.size(), std::vector<unsigned char>(16, 'x'));
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].m_Name = "images/level" + std::to_string(i / 100) + "/object" + std::to_string(i) + ".png";
            records[i].m_UnpackedSize = 16;
        }
        return WritePackage("many.pak", records, stored);
    }();
    return s_Path;
}

const std::string & DataPackage()
{
    static const std::string s_Path = [] {
        std::vector<DataPackageRecord> records(2);
        records[0].m_Name = "stored.png";
        records[0].m_UnpackedSize = c_RecordSize;
        records[1].m_Name = "packed.xml";
        // The packed record's unpacked size stays 4 MiB, while its stored size becomes the
        // compressed length in WritePackage.
        records[1].m_Compressed = true;
        records[1].m_UnpackedSize = c_RecordSize;
        return WritePackage("data.pak", records, {RecordData(), CompressedData()});
    }();
    return s_Path;
}

// 300 small stored records of 100 to 2,000 bytes, pictures and texts as a level has them.
const std::vector<DataPackageRecord> & SmallRecords()
{
    static const std::vector<DataPackageRecord> s_Records = [] {
        std::vector<DataPackageRecord> records(300);
        for (std::size_t i = 0; i < records.size(); ++i) {
            // i / 30 puts 30 records in each of 10 levels, and every third record is an .xml.
            records[i].m_Name = "levels/level" + std::to_string(i / 30) + "/object" + std::to_string(i) +
                                (i % 3 == 0 ? ".xml" : ".png");
            // Sizes run from 100 to 1 999 bytes: i = 1 gives 100 + 617 = 717, and i = 4 gives 100
            // + 2468 % 1900 = 668.
            records[i].m_UnpackedSize = static_cast<std::uint32_t>(100 + (i * 617) % 1900);
        }
        return records;
    }();
    return s_Records;
}

const std::string & SmallRecordsPackage()
{
    static const std::string s_Path = [] {
        std::vector<std::vector<unsigned char>> stored;
        for (const DataPackageRecord & record : SmallRecords()) {
            // Each record's bytes are a prefix of RecordData, which is long enough since every
            // size is under 2 000.
            stored.emplace_back(RecordData().begin(), RecordData().begin() + record.m_UnpackedSize);
        }
        return WritePackage("small.pak", SmallRecords(), stored);
    }();
    return s_Path;
}

// Six stored records of 1.0 to 1.2 MB, as the backgrounds of a game's locations.
const std::string & BigRecordsPackage()
{
    static const std::string s_Path = [] {
        std::vector<DataPackageRecord> records(6);
        std::vector<std::vector<unsigned char>> stored;
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].m_Name = "locations/location" + std::to_string(i) + "/background.png";
            // From 1 000 000 bytes for i = 0 to 1 200 000 for i = 5, all under c_RecordSize, so
            // the prefixes taken below fit.
            records[i].m_UnpackedSize = static_cast<std::uint32_t>(1000000 + i * 40000);
            stored.emplace_back(RecordData().begin(), RecordData().begin() + records[i].m_UnpackedSize);
        }
        return WritePackage("big.pak", records, stored);
    }();
    return s_Path;
}

// Both readers run on the benchmark's thread, so the thread's clock counts their work and nothing
// else.
double ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

// A plain C reader of a package's stored records, given the table: stdio, seeking only where
// a record does not follow the last, one buffer for every record, unscrambling byte by byte
// through a mask table.
class PlainPackageReader {
public:
    PlainPackageReader(const std::string & path, std::uint32_t password)
        : m_pFile(std::fopen(path.c_str(), "rb")), m_Password(password)
    {
    }
    ~PlainPackageReader() { std::fclose(m_pFile); }
    PlainPackageReader(const PlainPackageReader &) = delete;
    PlainPackageReader & operator=(const PlainPackageReader &) = delete;

    void Read(const DataPackageRecord & record)
    {
        // The buffer only grows, so once the largest record has been read no further allocation
        // happens.
        if (m_Buffer.size() < record.m_StoredSize) {
            m_Buffer.resize(record.m_StoredSize);
        }
        // WritePackage lays records end to end, so when they are read in table order each one
        // starts where the last stopped and the seek is skipped.
        if (std::ftell(m_pFile) != static_cast<long>(record.m_Offset)) {
            std::fseek(m_pFile, static_cast<long>(record.m_Offset), SEEK_SET);
        }
        const auto read = static_cast<std::ptrdiff_t>(std::fread(m_Buffer.data(), 1, record.m_StoredSize, m_pFile));
        // Byte i of the record sits at file position m_Offset + i. Its mask is the position's low
        // byte XOR the password byte chosen by position & 3. Both repeat every 256 positions, so
        // 256 entries cover the record. For example, with offset 1000 and i = 0, the entry is 232
        // XOR the password's lowest byte.
        unsigned char mask[256];
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t position = record.m_Offset + i;
            mask[i] = static_cast<unsigned char>((position & 0xFF) ^ (m_Password >> (8 * (position & 3))));
        }
        for (std::ptrdiff_t i = 0; i < read; ++i) {
            m_Buffer[static_cast<std::size_t>(i)] ^= mask[i & 0xFF];
        }
        // Keeps the unscrambled bytes in use, so the loop is not removed.
        benchmark::DoNotOptimize(m_Buffer.data());
    }

private:
    std::FILE * m_pFile;
    std::uint32_t m_Password;
    std::vector<unsigned char> m_Buffer;
};

// Reads a record's stream whole the way a decoder does: into one block.
void ReadIntoBlock(zyn::InputStream & stream, std::vector<unsigned char> &)
{
    // The shared buffer parameter is unused; it is there only to match the signature
    // CompareWithPlainReader takes.
    zyn::ByteBlock block;
    stream.ReadBlock(block);
    benchmark::DoNotOptimize(block.GetData());
}

// Reads a record's stream whole into a buffer the caller keeps, as a reader of many small
// records does.
void ReadIntoBuffer(zyn::InputStream & stream, std::vector<unsigned char> & buffer)
{
    // As in the plain reader, the buffer only grows across records.
    const unsigned size = stream.GetSize();
    if (buffer.size() < size) {
        buffer.resize(size);
    }
    stream.Read(buffer.data(), size);
    benchmark::DoNotOptimize(buffer.data());
}

// Every stored record of a package read whole by the engine's reader, by name, and the same
// bytes read by the plain C reader, in turn in each pass: the counters are each one's
// processor time per pass and the engine's over the C reader's.
void CompareWithPlainReader(benchmark::State & state, const std::string & path,
                            void (*readWhole)(zyn::InputStream &, std::vector<unsigned char> &))
{
    // Both readers are opened once, outside the timing, so each pass times only the reads.
    zyn::RefCounterPtr<zyn::impl::DataPackageReader> reader = new zyn::impl::DataPackageReader(path);
    std::vector<DataPackageRecord> records;
    for (const DataPackageRecord & record : reader->GetPackageRecordList()) {
        // Compressed records are left out because the plain reader only unscrambles and cannot
        // inflate.
        if (!record.m_Compressed) {
            records.push_back(record);
        }
    }
    // The password comes from the engine's reader, so the plain reader also works for a package it
    // did not write, as in BM_NamedPackageStoredRecords.
    PlainPackageReader plainReader(path, reader->GetPackagePassword());
    std::vector<unsigned char> buffer;
    double engine = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        const double start = ThreadCpuMicroseconds();
        for (const DataPackageRecord & record : records) {
            zyn::RefCounterPtr<zyn::InputStream> stream;
            reader->OpenRecordDataStream(record.m_Name, stream);
            readWhole(*stream, buffer);
        }
        // In each pass the engine reads first and the plain reader second, so both see the same
        // load on the machine. The per-pass totals are summed across all passes.
        const double middle = ThreadCpuMicroseconds();
        for (const DataPackageRecord & record : records) {
            plainReader.Read(record);
        }
        const double end = ThreadCpuMicroseconds();
        engine += middle - start;
        plain += end - middle;
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engine / passes;
    state.counters["plain_c_us"] = plain / passes;
    // A ratio of the summed totals: for example, 300 µs against 200 µs gives 1.5.
    state.counters["engine_over_c"] = engine / plain;
}

// Small records read into one buffer that the reader keeps; below, each whole into a block.
void BM_SmallStoredRecords(benchmark::State & state)
{
    CompareWithPlainReader(state, SmallRecordsPackage(), ReadIntoBuffer);
}
BENCHMARK(BM_SmallStoredRecords)->Unit(benchmark::kMicrosecond);

void BM_SmallStoredRecordsInBlocks(benchmark::State & state)
{
    CompareWithPlainReader(state, SmallRecordsPackage(), ReadIntoBlock);
}
BENCHMARK(BM_SmallStoredRecordsInBlocks)->Unit(benchmark::kMicrosecond);

void BM_BigStoredRecords(benchmark::State & state)
{
    CompareWithPlainReader(state, BigRecordsPackage(), ReadIntoBlock);
}
BENCHMARK(BM_BigStoredRecords)->Unit(benchmark::kMicrosecond);

// A real package named by VELMO_BENCH_PACKAGE (a game's gfx.pak), read whole the same way.
void BM_NamedPackageStoredRecords(benchmark::State & state)
{
    // The benchmark is skipped unless the variable is set.
    const char * path = std::getenv("VELMO_BENCH_PACKAGE");
    if (!path) {
        state.SkipWithError("VELMO_BENCH_PACKAGE names no package");
        return;
    }
    CompareWithPlainReader(state, path, ReadIntoBlock);
}
BENCHMARK(BM_NamedPackageStoredRecords)->Unit(benchmark::kMicrosecond);

void ReadInPieces(zyn::InputStream & stream, std::vector<unsigned char> & buffer)
{
    // Reads until a read fills less than the buffer. A 4 MiB record in pieces of 4 096 takes 1 024
    // full reads and then one read of 0 bytes; in pieces of 1 << 20 it takes 4 full reads and then
    // the empty one.
    unsigned read = 0;
    do {
        stream.Read(buffer.data(), static_cast<unsigned>(buffer.size()), read);
    } while (read == buffer.size());
}

void BM_OpenPackageOf10000Records(benchmark::State & state)
{
    const std::string & path = ManyRecordsPackage();
    for (auto _ : state) {
        // Every pass builds a new reader, so the timing includes reading and unscrambling the 10
        // 000-entry table.
        zyn::RefCounterPtr<zyn::impl::DataPackageReader> reader = new zyn::impl::DataPackageReader(path);
        benchmark::DoNotOptimize(reader->GetPackageRecordList().size());
    }
}
BENCHMARK(BM_OpenPackageOf10000Records)->Unit(benchmark::kMillisecond);

// Reads a whole record of 4 MiB in pieces of the given size.
void ReadRecordBenchmark(benchmark::State & state, const char * name)
{
    // The reader is built once; each pass opens the record's stream again and reads it to the end.
    zyn::RefCounterPtr<zyn::impl::DataPackageReader> reader = new zyn::impl::DataPackageReader(DataPackage());
    std::vector<unsigned char> buffer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        zyn::RefCounterPtr<zyn::InputStream> stream;
        reader->OpenRecordDataStream(name, stream);
        ReadInPieces(*stream, buffer);
    }
    // Counted in unpacked bytes, so the compressed record's rate is in the same units as the
    // stored record's and the loose file's.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * c_RecordSize);
}

void BM_ReadStoredRecord(benchmark::State & state)
{
    ReadRecordBenchmark(state, "stored.png");
}
BENCHMARK(BM_ReadStoredRecord)->Arg(64)->Arg(4096)->Arg(1 << 20);

void BM_ReadCompressedRecord(benchmark::State & state)
{
    ReadRecordBenchmark(state, "packed.xml");
}
BENCHMARK(BM_ReadCompressedRecord)->Arg(64)->Arg(4096)->Arg(1 << 20);

// The same bytes from a loose file, for comparison with the stored record.
void BM_ReadLooseFile(benchmark::State & state)
{
    // Written on the first run only; later runs of other piece sizes reuse the file.
    static const std::string s_Path = Files().Write("loose.bin", RecordData());
    std::vector<unsigned char> buffer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        zyn::RefCounterPtr<zyn::InputRandomAccessStream> stream;
        zyn::FileSystem::Instance().OpenInputStream(s_Path, stream);
        ReadInPieces(*stream, buffer);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * c_RecordSize);
}
BENCHMARK(BM_ReadLooseFile)->Arg(64)->Arg(4096)->Arg(1 << 20);

// zlib's own inflate of the compressed record's bytes in memory, for comparison with the
// compressed record.
void BM_ZlibUncompress(benchmark::State & state)
{
    const std::vector<unsigned char> & compressed = CompressedData();
    std::vector<unsigned char> output(c_RecordSize);
    for (auto _ : state) {
        // size is reset on every pass because uncompress overwrites it with the output length.
        uLongf size = c_RecordSize;
        uncompress(output.data(), &size, compressed.data(), static_cast<uLong>(compressed.size()));
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * c_RecordSize);
}
BENCHMARK(BM_ZlibUncompress);

} // namespace
