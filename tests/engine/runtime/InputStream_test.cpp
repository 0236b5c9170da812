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
    RecordingInputStream(unsigned length, unsigned declaredSize) : m_Length(length), m_DeclaredSize(declaredSize) {}

    using InputStream::Read;
    void Read(unsigned char * buffer, unsigned size, unsigned & read) override
    {
        m_Requests.push_back(size);
        read = std::min(size, m_Length - m_Position);
        for (unsigned i = 0; i < read; ++i) {
            buffer[i] = static_cast<unsigned char>(m_Position + i);
        }
        m_Position += read;
    }
    std::string GetName() override { return "rec"; }
    unsigned GetSize() const override { return m_DeclaredSize; }
    unsigned GetPosition() const override { return m_Position; }

    std::vector<unsigned> m_Requests;

private:
    unsigned m_Length;
    unsigned m_DeclaredSize;
    unsigned m_Position = 0;
};

const std::string c_EndOfStream = "Error reading stream \"rec\". Unexpected end of stream.";

TEST(InputStreamTest, SkipReadsInPiecesOfAtMost4096)
{
    struct Case {
        unsigned length;
        unsigned count;
        std::vector<unsigned> requests;
        bool throws;
    };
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
        RefCounterPtr<RecordingInputStream> stream = new RecordingInputStream(c.length, c.length);
        const std::string message = ThrownMessage([&] { stream->Skip(c.count); });
        EXPECT_EQ(stream->m_Requests, c.requests) << c.length << "/" << c.count;
        EXPECT_EQ(message, c.throws ? c_EndOfStream : "(nothing thrown)") << c.length << "/" << c.count;
        if (!c.throws) {
            EXPECT_EQ(stream->GetPosition(), c.count);
        }
    }
}

TEST(InputStreamTest, ExactReadsAndEmptyReads)
{
    const unsigned char data[] = {1, 2, 3, 4, 5};
    RefCounterPtr<MemoryInputStream> stream = new MemoryInputStream(data, 5, "rec");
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
    EXPECT_EQ(ThrownMessage([&] { memory->ReadBytes(huge, bytes); }), c_EndOfStream);
    EXPECT_EQ(bytes.size(), 3u);

    RefCounterPtr<MemoryInputStream> behind = new MemoryInputStream(data, 3, "rec");
    behind->SetPosition(10, RandomAccessOrigin::Begin);
    std::string text;
    EXPECT_EQ(ThrownMessage([&] { behind->ReadString(huge, text); }), c_EndOfStream);
    EXPECT_TRUE(text.empty());

    // Without random access (a sentry, a declared size that lies) the buffer grows with the data.
    RefCounterPtr<RecordingInputStream> recording = new RecordingInputStream(3 << 20, huge);
    EXPECT_EQ(ThrownMessage([&] { recording->ReadAll(bytes); }), c_EndOfStream);
    EXPECT_EQ(bytes.size(), 3u << 20);
    EXPECT_EQ(bytes[(3 << 20) - 1], static_cast<unsigned char>((3 << 20) - 1));
    EXPECT_LE(bytes.capacity(), 8u << 20);

    RefCounterPtr<InputStream> sentry;
    impl::RandomAccessStreamSentry::Create(*new MemoryInputStream(data, 3, "rec"), sentry);
    EXPECT_EQ(ThrownMessage([&] { sentry->ReadString(huge, text); }), c_EndOfStream);
    EXPECT_EQ(text, "\x01\x02\x03");
}

TEST(InputStreamTest, ReadsOfExactSizeAcrossGrowthStepsAreWhole)
{
    const unsigned length = (5 << 20) + 17;
    RefCounterPtr<RecordingInputStream> stream = new RecordingInputStream(length, length);
    std::vector<unsigned char> bytes;
    stream->ReadAll(bytes);
    ASSERT_EQ(bytes.size(), length);
    for (unsigned i = 0; i < length; i += 4099) {
        ASSERT_EQ(bytes[i], static_cast<unsigned char>(i));
    }
}

} // namespace
} // namespace zyn
