/*
 * Measures reading 16 MiB through the engine's memory and file input streams, in 1 MiB blocks and
 * byte by byte, and measures the zlib stream wrapper's inflate and deflate against zlib's one-call
 * uncompress. The sample bytes, their file copy and their compressed form are each built on first
 * use by a function-local static and shared by the benchmarks. Each stream benchmark opens a new
 * stream on every timed iteration, so creating the stream is part of the measured cost. Every
 * benchmark reports 16 MiB per iteration as bytes processed.
 */
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/ZlibStreamFactory.h"

#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

// 16 MiB (16,777,216 bytes) is the amount each benchmark reads, writes or unpacks per iteration;
// it is exactly 16 times c_Block.
constexpr unsigned c_DataSize = 16u << 20;
// 1 MiB, so ReadInBlocks makes 16 Read calls per pass.
constexpr unsigned c_Block = 1u << 20;

// Text-like data that compresses about as well as the engine's documents and scripts.
const std::vector<unsigned char> & SampleData()
{
    // Built once on the first call and then shared by every benchmark that asks for it.
    static const std::vector<unsigned char> s_Data = [] {
        std::vector<unsigned char> data(c_DataSize);
        const char words[][8] = {"sprite ", "layer ", "x=\"12\" ", "alpha ", "<node> ", "scene ", "0.5 ", "\n"};
        unsigned state = 1;
        for (std::size_t i = 0; i < data.size();) {
            // A multiply-add step from a fixed seed, so the same bytes come out on every run; bits
            // 16 to 18 of the state pick one of the eight words.
            state = state * 214013 + 2531011;
            // The loop stops in the middle of a word at the end of the buffer, so the last word
            // may be cut short; each word is at most seven characters plus its terminator, which
            // fits the size of 8.
            for (const char * c = words[(state >> 16) & 7]; *c && i < data.size(); ++c) {
                data[i++] = static_cast<unsigned char>(*c);
            }
        }
        return data;
    }();
    return s_Data;
}

// The sample written to a temporary file once, removed when the program ends.
const std::string & SampleFile()
{
    // Declared before s_Path so that the folder exists before the lambda below writes into it.
    static const zyn::test::TempFolder s_Folder;
    // The first caller pays for writing 16 MiB; both file benchmarks call this inside their timed
    // loop, so the write falls into their first iteration only.
    static const std::string s_Path = [] {
        const auto & data = SampleData();
        const std::string path = s_Folder / "sample";
        zyn::test::WriteFileBytes(path, std::string(data.begin(), data.end()));
        return path;
    }();
    return s_Path;
}

const std::vector<unsigned char> & PackedData()
{
    // Compressed once with the engine's own deflate stream; both inflate benchmarks and
    // BM_ZlibUncompress read these same bytes, so all three unpack identical input.
    static const std::vector<unsigned char> s_Packed = [] {
        zyn::RefCounterPtr<zyn::MemoryOutputStream> target = new zyn::MemoryOutputStream("packed");
        zyn::RefCounterPtr<zyn::OutputStream> zip;
        zyn::ZlibStreamFactory::CreateOutputStream(*target, zip);
        zip->WriteBytes(SampleData());
        zip->Finish();
        return target->GetData();
    }();
    return s_Packed;
}

void ReadInBlocks(zyn::InputStream & stream, std::vector<unsigned char> & buffer)
{
    // Every block lands at the start of the same buffer and overwrites the previous one.
    for (unsigned done = 0; done < c_DataSize; done += c_Block) {
        stream.Read(buffer.data(), c_Block);
    }
    // Keeps the compiler from discarding the reads, because the buffer is never used otherwise.
    benchmark::DoNotOptimize(buffer.data());
}

void ReadBytewise(zyn::InputStream & stream)
{
    // Summing every byte gives the loop a result for DoNotOptimize to hold, so the 16,777,216
    // ReadByte calls are not removed.
    unsigned sum = 0;
    for (unsigned done = 0; done < c_DataSize; ++done) {
        sum += stream.ReadByte();
    }
    benchmark::DoNotOptimize(sum);
}

void BM_MemoryRead1MiBBlocks(benchmark::State & state)
{
    const auto & data = SampleData();
    std::vector<unsigned char> buffer(c_Block);
    for (auto _ : state) {
        // A new stream on each iteration starts again at offset 0 of the shared sample and spans
        // c_DataSize bytes.
        zyn::RefCounterPtr<zyn::MemoryInputStream> stream = new zyn::MemoryInputStream(data.data(), c_DataSize, "m");
        ReadInBlocks(*stream, buffer);
    }
    // Iterations times 16 MiB lets the library report throughput in bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c_DataSize);
}
BENCHMARK(BM_MemoryRead1MiBBlocks);

void BM_MemoryReadBytewise(benchmark::State & state)
{
    const auto & data = SampleData();
    for (auto _ : state) {
        zyn::RefCounterPtr<zyn::MemoryInputStream> stream = new zyn::MemoryInputStream(data.data(), c_DataSize, "m");
        ReadBytewise(*stream);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c_DataSize);
}
BENCHMARK(BM_MemoryReadBytewise);

void BM_FileRead1MiBBlocks(benchmark::State & state)
{
    std::vector<unsigned char> buffer(c_Block);
    for (auto _ : state) {
        zyn::RefCounterPtr<zyn::InputRandomAccessStream> stream;
        // The file is opened again on every iteration, so the open is part of the time.
        zyn::FileSystem::Instance().OpenInputStream(SampleFile(), stream);
        ReadInBlocks(*stream, buffer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c_DataSize);
}
BENCHMARK(BM_FileRead1MiBBlocks);

void BM_FileReadBytewise(benchmark::State & state)
{
    for (auto _ : state) {
        zyn::RefCounterPtr<zyn::InputRandomAccessStream> stream;
        zyn::FileSystem::Instance().OpenInputStream(SampleFile(), stream);
        ReadBytewise(*stream);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c_DataSize);
}
BENCHMARK(BM_FileReadBytewise);

// The stream's inflate against zlib's own one-call uncompress of the same data: the ratio of
// the two figures is the cost of the stream wrapper.
void BM_ZlibStreamInflate(benchmark::State & state)
{
    const auto & packed = PackedData();
    // One buffer of the full 16 MiB, filled by a single Read call; the block variant below uses a
    // 1 MiB buffer instead.
    std::vector<unsigned char> buffer(c_DataSize);
    for (auto _ : state) {
        zyn::RefCounterPtr<zyn::MemoryInputStream> source =
            new zyn::MemoryInputStream(packed.data(), static_cast<unsigned>(packed.size()), "packed");
        zyn::RefCounterPtr<zyn::InputStream> zip;
        // c_DataSize is passed together with the source, and it is also the length that the single
        // Read below asks for.
        zyn::ZlibStreamFactory::CreateInputStream(*source, c_DataSize, zip);
        zip->Read(buffer.data(), c_DataSize);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c_DataSize);
}
BENCHMARK(BM_ZlibStreamInflate);

void BM_ZlibStreamInflate1MiBBlocks(benchmark::State & state)
{
    const auto & packed = PackedData();
    std::vector<unsigned char> buffer(c_Block);
    for (auto _ : state) {
        zyn::RefCounterPtr<zyn::MemoryInputStream> source =
            new zyn::MemoryInputStream(packed.data(), static_cast<unsigned>(packed.size()), "packed");
        zyn::RefCounterPtr<zyn::InputStream> zip;
        zyn::ZlibStreamFactory::CreateInputStream(*source, c_DataSize, zip);
        ReadInBlocks(*zip, buffer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c_DataSize);
}
BENCHMARK(BM_ZlibStreamInflate1MiBBlocks);

void BM_ZlibUncompress(benchmark::State & state)
{
    const auto & packed = PackedData();
    std::vector<unsigned char> buffer(c_DataSize);
    for (auto _ : state) {
        // uncompress takes the buffer's capacity in length and overwrites it with the unpacked
        // size, so the value must be reset on each iteration.
        uLongf length = c_DataSize;
        if (uncompress(buffer.data(), &length, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) {
            // Marks the benchmark as failed if the packed bytes did not unpack as zlib data within
            // 16 MiB.
            state.SkipWithError("uncompress failed");
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c_DataSize);
}
BENCHMARK(BM_ZlibUncompress);

void BM_ZlibStreamDeflate(benchmark::State & state)
{
    const auto & data = SampleData();
    for (auto _ : state) {
        // A new target on each iteration, so each pass also builds its output buffer from empty.
        zyn::RefCounterPtr<zyn::MemoryOutputStream> target = new zyn::MemoryOutputStream("packed");
        zyn::RefCounterPtr<zyn::OutputStream> zip;
        zyn::ZlibStreamFactory::CreateOutputStream(*target, zip);
        zip->WriteBytes(data);
        zip->Finish();
        // Uses the packed bytes so the compression work cannot be dropped.
        benchmark::DoNotOptimize(target->GetData().data());
    }
    // Counts input bytes, so the figure is 16 MiB of sample compressed per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c_DataSize);
}
BENCHMARK(BM_ZlibStreamDeflate);

} // namespace
