/*
 * Tests the read helpers of InputStream: Skip, exact Read, ReadByte, ReadBytes, ReadString,
 * ReadAll and ReadBlock. They run against MemoryInputStream, a RandomAccessStreamSentry wrapper,
 * and two recording streams that log the size of every Read request. The logged sizes show how a
 * skip is split into chunks and how a buffer grows when the declared size cannot be trusted.
 * ThrownMessage turns an exception into a string, or "(nothing thrown)", so one comparison checks
 * both outcomes. Throughout, the size of the data must never drive an allocation past the bytes
 * that actually arrive.
 */
#include "engine/runtime/InputStream.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/RandomAccessStreamSentry.h"

#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zyn {
namespace {

using test::ThrownMessage;

// A stream without random access that records the size of every read asked of it.
class RecordingInputStream : public InputStream {
public:
    // length is how many bytes the stream really yields. declaredSize is what GetSize reports, and
    // may differ from it, to model a size that lies.
    RecordingInputStream(unsigned length, unsigned declaredSize) : m_Length(length), m_DeclaredSize(declaredSize) {}

    using InputStream::Read;
    void Read(unsigned char * buffer, unsigned size, unsigned & read) override
    {
        m_Requests.push_back(size);
        // Reads are capped at m_Length, so m_Position never exceeds it and the subtraction cannot
        // wrap.
        read = std::min(size, m_Length - m_Position);
        for (unsigned i = 0; i < read; ++i) {
            // Each byte is its position modulo 256, the pattern HoldsCountingBytes checks.
            buffer[i] = static_cast<unsigned char>(m_Position + i);
        }
        m_Position += read;
    }
    std::string GetName() override { return "rec"; }
    unsigned GetSize() const override { return m_DeclaredSize; }
    unsigned GetPosition() const override { return m_Position; }

    // Public so that tests can compare the request sizes directly.
    std::vector<unsigned> m_Requests;

private:
    unsigned m_Length;
    unsigned m_DeclaredSize;
    unsigned m_Position = 0;
};

// A random-access stream of bytes i & 0xFF that records the size of every read asked of it.
class RecordingRandomStream : public InputRandomAccessStream {
public:
    explicit RecordingRandomStream(unsigned length) : m_Length(length) {}

    using InputStream::Read;
    void Read(unsigned char * buffer, unsigned size, unsigned & read) override
    {
        m_Requests.push_back(size);
        // SetPosition can place the position past the end; without this check, m_Length -
        // m_Position would wrap to a huge count.
        read = m_Position < m_Length ? std::min(size, m_Length - m_Position) : 0;
        for (unsigned i = 0; i < read; ++i) {
            buffer[i] = static_cast<unsigned char>(m_Position + i);
        }
        m_Position += read;
    }
    // GetRealPosition, from the base class, turns the offset and origin into an absolute position.
    void SetPosition(int offset, RandomAccessOrigin origin) override { m_Position = GetRealPosition(offset, origin); }
    std::string GetName() override { return "rec"; }
    unsigned GetSize() const override { return m_Length; }
    unsigned GetPosition() const override { return m_Position; }

    std::vector<unsigned> m_Requests;

private:
    unsigned m_Length;
    unsigned m_Position = 0;
};

// True only if the block has exactly size bytes and byte i equals i modulo 256.
bool HoldsCountingBytes(const ByteBlock & block, std::size_t size)
{
    if (block.GetSize() != size) {
        return false;
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (block.GetData()[i] != static_cast<unsigned char>(i)) {
            return false;
        }
    }
    return true;
}

// The exact message every failed read is expected to throw for the stream named "rec".
const std::string c_EndOfStream = "Error reading stream \"rec\". Unexpected end of stream.";

TEST(InputStreamTest, SkipReadsInPiecesOfAtMost4096)
{
    struct Case {
        unsigned length;
        unsigned count;
        std::vector<unsigned> requests;
        bool throws;
    };
    // Each row is available bytes, bytes to skip, expected request sizes, and whether it throws.
    // For 10000/10000 the requests are 4096 + 4096 + 1808 = 10000. For 9999 bytes the same
    // requests are made, but the last one yields 1807, so it throws. For 10/4096 one request of
    // 4096 yields only 10.
    const Case cases[] = {
        {10000, 10000, {4096, 4096, 1808}, false},
        {9999, 10000, {4096, 4096, 1808}, true},
        {100, 0, {}, false},
        {100, 1, {1}, false},
        {8192, 8192, {4096, 4096}, false},
        {5000, 4097, {4096, 1}, false},
        {10, 4096, {4096}, true},
    };
    for (const Case & c : cases) {
        // The declared size equals the real length here, so only the skip count decides the
        // outcome.
        RefCounterPtr<RecordingInputStream> stream = new RecordingInputStream(c.length, c.length);
        const std::string message = ThrownMessage([&] { stream->Skip(c.count); });
        EXPECT_EQ(stream->m_Requests, c.requests) << c.length << "/" << c.count;
        EXPECT_EQ(message, c.throws ? c_EndOfStream : "(nothing thrown)") << c.length << "/" << c.count;
        if (!c.throws) {
            // The position is checked only for a skip that succeeded.
            EXPECT_EQ(stream->GetPosition(), c.count);
        }
    }
}

TEST(InputStreamTest, ExactReadsAndEmptyReads)
{
    const unsigned char data[] = {1, 2, 3, 4, 5};
    RefCounterPtr<MemoryInputStream> stream = new MemoryInputStream(data, 5, "rec");
    // Pre-filled so the check shows that a read of zero bytes empties the vector and the string.
    std::vector<unsigned char> bytes{9, 9};
    std::string text = "old";
    stream->ReadBytes(0, bytes);
    stream->ReadString(0, text);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(stream->GetPosition(), 0u);

    EXPECT_EQ(stream->ReadByte(), 1);
    stream->ReadString(2, text);
    EXPECT_EQ(text, "\x02\x03");
    unsigned char buffer[4] = {};
    // Position 3 of 5: the request for 4 bytes gets only 4 and 5, then throws.
    EXPECT_EQ(ThrownMessage([&] { stream->Read(buffer, 4); }), c_EndOfStream);
    // A failed exact read leaves what came and the position it reached.
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(buffer[1], 5);
    EXPECT_EQ(stream->GetPosition(), 5u);
    EXPECT_EQ(ThrownMessage([&] { stream->ReadByte(); }), c_EndOfStream);
}

TEST(InputStreamTest, ReadAllReadsTheWholeSizeFromThePosition)
{
    const unsigned char data[] = {'a', 'b', 'c', 'd'};
    RefCounterPtr<MemoryInputStream> stream = new MemoryInputStream(data, 4, "rec");
    std::string text;
    stream->ReadAll(text);
    EXPECT_EQ(text, "abcd");

    // From position 1, ReadAll asks for GetSize(), 4 bytes, but only 3 remain.
    stream->SetPosition(1, RandomAccessOrigin::Begin);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(ThrownMessage([&] { stream->ReadAll(bytes); }), c_EndOfStream);
    // The vector keeps its size, filled as far as the data went.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{'b', 'c', 'd', 0}));
}

// Sizes come from files; a broken one must give the end-of-stream error, not a 4 GiB
// allocation, whatever kind of stream it is read from.
TEST(InputStreamTest, HugeSizesFromDataDoNotAllocateBeyondTheData)
{
    const unsigned huge = 0xFFFFFFF0u;
    const unsigned char data[] = {1, 2, 3};
    RefCounterPtr<MemoryInputStream> memory = new MemoryInputStream(data, 3, "rec");
    std::vector<unsigned char> bytes;
    // The vector holds only the 3 bytes that exist, not the huge requested count.
    EXPECT_EQ(ThrownMessage([&] { memory->ReadBytes(huge, bytes); }), c_EndOfStream);
    EXPECT_EQ(bytes.size(), 3u);

    RefCounterPtr<MemoryInputStream> behind = new MemoryInputStream(data, 3, "rec");
    // Position 10 is past the 3 bytes, so nothing is read and the string stays empty.
    behind->SetPosition(10, RandomAccessOrigin::Begin);
    std::string text;
    EXPECT_EQ(ThrownMessage([&] { behind->ReadString(huge, text); }), c_EndOfStream);
    EXPECT_TRUE(text.empty());

    // Without random access (a sentry, a declared size that lies) the buffer grows with the data.
    RefCounterPtr<RecordingInputStream> recording = new RecordingInputStream(3 << 20, huge);
    // 3 MiB of real data behind a declared size near 4 GiB. The vector ends at exactly the data's
    // size, and its capacity at no more than 8 MiB.
    EXPECT_EQ(ThrownMessage([&] { recording->ReadAll(bytes); }), c_EndOfStream);
    EXPECT_EQ(bytes.size(), 3u << 20);
    EXPECT_EQ(bytes[(3 << 20) - 1], static_cast<unsigned char>((3 << 20) - 1));
    EXPECT_LE(bytes.capacity(), 8u << 20);

    RefCounterPtr<InputStream> sentry;
    // Behind the sentry, the stream offers no random access to the caller.
    impl::RandomAccessStreamSentry::Create(*new MemoryInputStream(data, 3, "rec"), sentry);
    EXPECT_EQ(ThrownMessage([&] { sentry->ReadString(huge, text); }), c_EndOfStream);
    EXPECT_EQ(text, "\x01\x02\x03");
}

TEST(InputStreamTest, ReadsOfExactSizeAcrossGrowthStepsAreWhole)
{
    // 5 MiB + 17 bytes, so a read of the exact size spans several growth steps of the buffer.
    const unsigned length = (5 << 20) + 17;
    RefCounterPtr<RecordingInputStream> stream = new RecordingInputStream(length, length);
    std::vector<unsigned char> bytes;
    stream->ReadAll(bytes);
    ASSERT_EQ(bytes.size(), length);
    // A stride of 4099 samples bytes across every step without checking all 5 MiB.
    for (unsigned i = 0; i < length; i += 4099) {
        ASSERT_EQ(bytes[i], static_cast<unsigned char>(i));
    }
}

// A block comes in one read of the whole size where the size can be trusted, as a view where
// the bytes are in memory already, and never as a huge allocation for a size that lies.
TEST(InputStreamTest, ReadBlockAllocatesOnceOrShowsMemoryInPlace)
{
    const unsigned big = (3 << 20) + 5;
    struct Case {
        const char * what;
        RefCounterPtr<InputStream> stream;
        std::vector<unsigned> requests;
    };
    RefCounterPtr<RecordingRandomStream> random = new RecordingRandomStream(big);
    // Read only through the sentry; its own request log shows how the sentry forwards ReadBlock.
    RefCounterPtr<RecordingRandomStream> hidden = new RecordingRandomStream(big);
    RefCounterPtr<InputStream> sentry;
    impl::RandomAccessStreamSentry::Create(*hidden, sentry);
    RefCounterPtr<RecordingInputStream> small = new RecordingInputStream(1000, 1000);
    RefCounterPtr<RecordingInputStream> growing = new RecordingInputStream(big, big);
    // The last row's three requests total 3 MiB + 5 bytes, the stream's size, read in steps that
    // grow with the data.
    const Case cases[] = {
        {"random access", random.Get(), {big}},
        {"random access behind a sentry", sentry, {big}},
        {"no random access, small", small.Get(), {1000}},
        {"no random access, big", growing.Get(), {1u << 20, 1u << 20, (1u << 20) + 5}},
    };
    for (const Case & c : cases) {
        ByteBlock block;
        c.stream->ReadBlock(block);
        // Every case ends with the whole stream in the block and the position at its end.
        EXPECT_TRUE(HoldsCountingBytes(block, c.stream->GetSize())) << c.what;
        EXPECT_EQ(c.stream->GetPosition(), c.stream->GetSize()) << c.what;
    }
    EXPECT_EQ(random->m_Requests, cases[0].requests);
    EXPECT_EQ(hidden->m_Requests, cases[1].requests);
    EXPECT_EQ(small->m_Requests, cases[2].requests);
    EXPECT_EQ(growing->m_Requests, cases[3].requests);

    // Bytes in memory are shown where they are, also through a sentry.
    const unsigned char data[] = {1, 2, 3};
    RefCounterPtr<MemoryInputStream> memory = new MemoryInputStream(data, 3, "rec");
    RefCounterPtr<InputStream> memorySentry;
    impl::RandomAccessStreamSentry::Create(*new MemoryInputStream(data, 3, "rec"), memorySentry);
    // The loop checks that ReadBlock on memory returns a view whose pointer is the caller's own
    // array, directly or through the sentry.
    for (InputStream * stream : {static_cast<InputStream *>(memory.Get()), memorySentry.Get()}) {
        ByteBlock block;
        stream->ReadBlock(block);
        EXPECT_EQ(block.GetData(), data);
        EXPECT_EQ(block.GetSize(), 3u);
        EXPECT_EQ(stream->GetPosition(), 3u);
    }
}

TEST(InputStreamTest, ReadBlockOfDataThatEndsEarlyThrows)
{
    const unsigned char data[] = {1, 2, 3};
    RefCounterPtr<MemoryInputStream> moved = new MemoryInputStream(data, 3, "rec");
    moved->SetPosition(1, RandomAccessOrigin::Begin);
    // 10 real bytes against a declared 20.
    RefCounterPtr<RecordingInputStream> shortSmall = new RecordingInputStream(10, 20);
    // 3 MiB of data under a size near 4 GiB. The requests grow 1, 1, then 2 MiB; the last returns
    // only the remaining 1 MiB, and the read ends with the error.
    RefCounterPtr<RecordingInputStream> lying = new RecordingInputStream(3 << 20, 0xFFFFFFF0u);
    for (InputStream * stream : {static_cast<InputStream *>(moved.Get()), static_cast<InputStream *>(shortSmall.Get()),
                                 static_cast<InputStream *>(lying.Get())}) {
        ByteBlock block;
        // Every stream runs out before its size is reached, so each throws the end-of-stream
        // error.
        EXPECT_EQ(ThrownMessage([&] { stream->ReadBlock(block); }), c_EndOfStream) << stream->GetSize();
    }
    // The lying size grew the buffer with the data, not to 4 GiB at once.
    EXPECT_EQ(lying->m_Requests, (std::vector<unsigned>{1u << 20, 1u << 20, 2u << 20}));
}

} // namespace
} // namespace zyn
