/*
 * Tests an in-memory output stream. A write puts its bytes at the current position and sets the
 * length to position plus size, dropping whatever lay after. A write past the end fills the gap
 * with zero bytes, and an empty write changes nothing. A write whose end would pass 32 bits throws
 * and leaves the stream as it was. WriteStream copies its source in chunks of at most 256 bytes,
 * and a copied stream grows on its own.
 */
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"

#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zyn {
namespace {

using test::ThrownMessage;

// Makes a vector of count copies of value.
std::vector<unsigned char> Bytes(unsigned count, unsigned char value)
{
    return std::vector<unsigned char>(count, value);
}

TEST(MemoryOutputStreamTest, WritesSetTheLengthToPositionPlusSize)
{
    RefCounterPtr<MemoryOutputStream> stream = new MemoryOutputStream("out");
    stream->WriteBytes(Bytes(10, 7));
    stream->SetPosition(2, RandomAccessOrigin::Begin);
    stream->WriteBytes(Bytes(3, 9));
    // Position 2 plus size 3 gives length 5, so the last five sevens are cut off rather than kept.
    EXPECT_EQ(stream->GetData(), (std::vector<unsigned char>{7, 7, 9, 9, 9}));
    EXPECT_EQ(stream->GetPosition(), 5u);

    RefCounterPtr<MemoryOutputStream> gap = new MemoryOutputStream();
    // Setting the position past the end is allowed; the next write fills the eight skipped bytes
    // with zeros.
    gap->SetPosition(8, RandomAccessOrigin::Begin);
    gap->WriteBytes(Bytes(2, 1));
    EXPECT_EQ(gap->GetData(), (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    // The default constructor leaves the name empty.
    EXPECT_EQ(gap->GetName(), "");

    // Empty contents never reach Write, so they cut nothing off.
    gap->SetPosition(0, RandomAccessOrigin::Begin);
    gap->WriteBytes({});
    gap->WriteString("");
    // The position is 0 here, so any write that reached Write would have cut the length to its
    // size.
    EXPECT_EQ(gap->GetSize(), 10u);
}

// A position past 4 GiB minus the size used to wrap around in 32 bits and let the copy
// land outside the vector.
TEST(MemoryOutputStreamTest, WritesPastFourGibibytesThrowTooLarge)
{
    RefCounterPtr<MemoryOutputStream> stream = new MemoryOutputStream("big");
    stream->WriteString("keep");
    // The position is stored unsigned, so -2 becomes 0xFFFFFFFE.
    stream->SetPosition(-2, RandomAccessOrigin::Begin);
    // 0xFFFFFFFE plus the 4 bytes of "abcd" is 4294967298, the sum the message reports.
    EXPECT_EQ(ThrownMessage([&] { stream->WriteString("abcd"); }),
        "Error writing stream \"big\". Data is too large to fit in memory (4294967298b).");
    // The failed write leaves both the bytes and the position untouched.
    EXPECT_EQ(stream->GetSize(), 4u);
    EXPECT_EQ(stream->GetPosition(), 0xFFFFFFFEu);
}

TEST(MemoryOutputStreamTest, WriteStreamCopiesThroughA256ByteBuffer)
{
    // Records the byte count of every Read call. The using declaration keeps the base's other Read
    // overloads visible beside the override.
    class CountingInput : public MemoryInputStream {
    public:
        using MemoryInputStream::MemoryInputStream;
        using InputStream::Read;
        void Read(unsigned char * buffer, unsigned size, unsigned & read) override
        {
            MemoryInputStream::Read(buffer, size, read);
            m_Reads.push_back(read);
        }
        std::vector<unsigned> m_Reads;
    };
    class CountingOutput : public MemoryOutputStream {
    public:
        // Records the size of every Write call that WriteStream makes.
        void Write(const unsigned char * data, unsigned size) override
        {
            MemoryOutputStream::Write(data, size);
            m_Writes.push_back(size);
        }
        std::vector<unsigned> m_Writes;
    };

    std::vector<unsigned char> data(512);
    for (unsigned i = 0; i < data.size(); ++i) {
        // Byte values vary with the index (truncated to 8 bits), so a misplaced chunk would fail
        // the comparison.
        data[i] = static_cast<unsigned char>(i * 7);
    }
    struct Case {
        unsigned length;
        std::vector<unsigned> reads;
        std::vector<unsigned> writes;
    };
    // With 512 bytes, two full reads are followed by an empty one that ends the copy. With 300,
    // the short read of 44 ends it at once. With 0, there is one empty read and no write.
    const Case cases[] = {
        {512, {256, 256, 0}, {256, 256}},
        {300, {256, 44}, {256, 44}},
        {0, {0}, {}},
    };
    for (const Case & c : cases) {
        RefCounterPtr<CountingInput> source = new CountingInput(data.data(), c.length, "in");
        RefCounterPtr<CountingOutput> target = new CountingOutput();
        target->WriteStream(*source);
        EXPECT_EQ(source->m_Reads, c.reads) << c.length;
        EXPECT_EQ(target->m_Writes, c.writes) << c.length;
        // Compares the written bytes with the same-length prefix of the source data.
        EXPECT_TRUE(std::equal(target->GetData().begin(), target->GetData().end(), data.begin()));
        EXPECT_EQ(target->GetSize(), c.length);
    }
}

TEST(MemoryOutputStreamTest, CopiesAreIndependent)
{
    MemoryOutputStream original("a");
    original.WriteString("xy");
    MemoryOutputStream copy(original);
    copy.WriteString("z");
    // Writing to the copy leaves the original at its two bytes.
    EXPECT_EQ(original.GetSize(), 2u);
    EXPECT_EQ(copy.GetData(), (std::vector<unsigned char>{'x', 'y', 'z'}));
}

} // namespace
} // namespace zyn
