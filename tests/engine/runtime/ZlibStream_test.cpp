/*
 * Unit tests for the zlib streams from ZlibStreamFactory, checked against zlib's own uncompress.
 * The output stream holds back output until Finish, which writes one complete zlib stream to the
 * target. Finish may be called again without changing that stream, and later writes throw.
 * Dropping an unfinished stream finishes it, logging rather than throwing if the target fails. The
 * input stream reads up to a declared unpacked size, reports end of stream when the data runs
 * short, and turns bad data into a named error.
 */
#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/ZlibStreamFactory.h"

#include "support/LogCapture.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace zyn {
namespace {

using test::ThrownMessage;

std::vector<unsigned char> Sample(unsigned size)
{
    std::vector<unsigned char> data(size);
    unsigned state = 12345;
    for (unsigned i = 0; i < size; ++i) {
        // Seeded with 12345, so equal sizes give equal bytes; modulo 13 plus 'a' keeps each byte
        // between 'a' and 'm'.
        state = state * 214013 + 2531011;
        // Compressible but not trivial.
        data[i] = static_cast<unsigned char>((state >> 16) % 13 + 'a');
    }
    return data;
}

std::vector<unsigned char> Deflate(const std::vector<unsigned char> & data, const char * name = "packed")
{
    RefCounterPtr<MemoryOutputStream> target = new MemoryOutputStream(name);
    RefCounterPtr<OutputStream> zip;
    ZlibStreamFactory::CreateOutputStream(*target, zip);
    zip->WriteBytes(data);
    // GetSize on the zlib stream counts the unpacked bytes written, not the packed ones.
    EXPECT_EQ(zip->GetSize(), data.size());
    zip->Finish();
    return target->GetData();
}

std::vector<unsigned char> Uncompress(const std::vector<unsigned char> & packed, std::size_t size)
{
    // length goes in as the capacity and comes out as the real size. The spare byte lets output
    // that is one byte too long still return Z_OK and then fail the comparison.
    std::vector<unsigned char> result(size + 1);
    uLongf length = static_cast<uLongf>(result.size());
    EXPECT_EQ(uncompress(result.data(), &length, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    result.resize(length);
    return result;
}

TEST(ZlibStreamTest, OutputInflatesWithZlibItselfAcrossBufferSizes)
{
    for (unsigned size : {0u, 1u, 100u, 16384u, 100000u, 1u << 20}) {
        const std::vector<unsigned char> data = Sample(size);
        const std::vector<unsigned char> packed = Deflate(data);
        // Even empty input gives a 2-byte header, a final empty block and a 4-byte Adler-32
        // trailer, which is eight bytes.
        ASSERT_GE(packed.size(), 8u);
        // 0x78 starts a zlib header for deflate with a 32 KiB window; gzip would start with 0x1f.
        EXPECT_EQ(packed[0], 0x78) << "zlib header";
        EXPECT_EQ(Uncompress(packed, size), data) << size;
    }
}

TEST(ZlibStreamTest, NothingReachesTheTargetBeforeFinish)
{
    RefCounterPtr<MemoryOutputStream> target = new MemoryOutputStream("t");
    RefCounterPtr<OutputStream> zip;
    ZlibStreamFactory::CreateOutputStream(*target, zip);
    zip->WriteBytes(Sample(100));
    EXPECT_EQ(target->GetSize(), 0u);
    EXPECT_EQ(zip->GetName(), "t");
    zip->Finish();
    // Finish runs twice; the target must still hold one stream that uncompress accepts.
    zip->Finish();
    const std::vector<unsigned char> finished = target->GetData();
    EXPECT_EQ(Uncompress(finished, 100), Sample(100));
    // Writing after Finish throws Exception.
    EXPECT_THROW(zip->WriteByte(1), Exception);
    zip.Reset();
    EXPECT_EQ(target->GetData(), finished) << "the destructor must not finish twice";

    // Dropping an unfinished wrapper still completes the data.
    RefCounterPtr<MemoryOutputStream> second = new MemoryOutputStream("t");
    ZlibStreamFactory::CreateOutputStream(*second, zip);
    // Reset drops the only reference, so the destructor finishes the stream and leaves a valid
    // empty zlib stream.
    zip.Reset();
    EXPECT_EQ(Uncompress(second->GetData(), 0), std::vector<unsigned char>());
}

TEST(ZlibStreamTest, InputDeliversTheDataAndThenNothing)
{
    const std::vector<unsigned char> data = Sample(1000);
    const std::vector<unsigned char> packed = Deflate(data);
    RefCounterPtr<MemoryInputStream> source = new MemoryInputStream(packed.data(), static_cast<unsigned>(packed.size()), "src");
    RefCounterPtr<InputStream> zip;
    ZlibStreamFactory::CreateInputStream(*source, 1000, zip);
    EXPECT_EQ(zip->GetName(), "src");
    std::vector<unsigned char> read;
    zip->ReadAll(read);
    EXPECT_EQ(read, data);
    // GetPosition counts the unpacked bytes delivered.
    EXPECT_EQ(zip->GetPosition(), 1000u);
    unsigned char byte = 0;
    unsigned count = 9;
    zip->Read(&byte, 1, count);
    EXPECT_EQ(count, 0u);

    // A declared size larger than the data ends in the end-of-stream error.
    RefCounterPtr<MemoryInputStream> again = new MemoryInputStream(packed.data(), static_cast<unsigned>(packed.size()), "src");
    // Declares 1200 bytes, while the data unpacks to 1000.
    ZlibStreamFactory::CreateInputStream(*again, 1200, zip);
    EXPECT_EQ(ThrownMessage([&] { zip->ReadAll(read); }), "Error reading stream \"src\". Unexpected end of stream.");
    // read was sized to the declared 1200 before the throw, and its first 1000 bytes are the real
    // data.
    ASSERT_EQ(read.size(), 1200u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), read.begin()));
}

TEST(ZlibStreamTest, BrokenAndShortDataGiveTheirErrors)
{
    std::vector<unsigned char> packed = Deflate(Sample(5000));
    struct Case {
        std::vector<unsigned char> bytes;
        std::string expected;
    };
    std::vector<unsigned char> corrupt = packed;
    corrupt[0] = 0x1f; // a gzip magic is no zlib header
    std::vector<unsigned char> flipped = packed;
    // Flipping 30 bytes inside the deflate data makes inflate report a data error.
    for (std::size_t i = 10; i < 40; ++i) {
        flipped[i] ^= 0x5a;
    }
    // Cutting the stream in half, like an empty input, ends the source early and is reported as
    // end of stream, not as a zip error.
    std::vector<unsigned char> truncated(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    const Case cases[] = {
        {corrupt, "Error decompressing zip stream \"src\". Zip error: data error"},
        {flipped, "Error decompressing zip stream \"src\". Zip error: data error"},
        {truncated, "Error reading stream \"src\". Unexpected end of stream."},
        {{}, "Error reading stream \"src\". Unexpected end of stream."},
    };
    for (const Case & c : cases) {
        RefCounterPtr<MemoryInputStream> source = new MemoryInputStream(c.bytes.data(), static_cast<unsigned>(c.bytes.size()), "src");
        RefCounterPtr<InputStream> zip;
        ZlibStreamFactory::CreateInputStream(*source, 5000, zip);
        std::vector<unsigned char> read;
        EXPECT_EQ(ThrownMessage([&] { zip->ReadAll(read); }), c.expected);
    }
}

// A declared unpacked size taken from broken data must not become one huge allocation.
TEST(ZlibStreamTest, HugeDeclaredSizeGrowsWithTheData)
{
    const std::vector<unsigned char> packed = Deflate(Sample(3000));
    RefCounterPtr<MemoryInputStream> source = new MemoryInputStream(packed.data(), static_cast<unsigned>(packed.size()), "src");
    RefCounterPtr<InputStream> zip;
    // 0xFFFFFFFF is the largest declared size. ReadAll must grow read as data arrives and stop at
    // the 3000 real bytes when the source runs out.
    ZlibStreamFactory::CreateInputStream(*source, 0xFFFFFFFFu, zip);
    std::vector<unsigned char> read;
    EXPECT_EQ(ThrownMessage([&] { zip->ReadAll(read); }), "Error reading stream \"src\". Unexpected end of stream.");
    // Unlike the 1200 case, the result here holds exactly the real bytes and is not padded to the
    // declared size.
    EXPECT_EQ(read, Sample(3000));
}

TEST(ZlibStreamTest, AFailingTargetThrowsFromFinishAndOnlyLogsFromTheDestructor)
{
    class FailingOutput : public MemoryOutputStream {
    public:
        FailingOutput() : MemoryOutputStream("disk") {}
        // Every write to the target is counted and then throws.
        void Write(const unsigned char *, unsigned) override
        {
            ++m_Attempts;
            throw Exception("Error writing stream \"disk\". No space left on device.");
        }
        int m_Attempts = 0;
    };
    RefCounterPtr<FailingOutput> target = new FailingOutput();
    RefCounterPtr<OutputStream> zip;
    ZlibStreamFactory::CreateOutputStream(*target, zip);
    zip->WriteBytes(Sample(100));
    EXPECT_EQ(ThrownMessage([&] { zip->Finish(); }), "Error writing stream \"disk\". No space left on device.");
    zip.Reset();
    // After the failed Finish, the destructor run by Reset makes no second write attempt.
    EXPECT_EQ(target->m_Attempts, 1);

    test::LogCapture log;
    ZlibStreamFactory::CreateOutputStream(*target, zip);
    zip->WriteBytes(Sample(100));
    // This stream is dropped unfinished. The destructor's write fails and logs one error rather
    // than throwing.
    EXPECT_NO_THROW(zip.Reset());
    EXPECT_EQ(log.Count(e_LogRecord::Error), 1u);
}

} // namespace
} // namespace zyn
