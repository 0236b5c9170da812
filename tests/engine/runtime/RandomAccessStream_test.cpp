/*
 * Tests random access on memory streams. GetRealPosition computes the target of an offset from an
 * origin, and SetPosition goes exactly there without clamping. A sentry forwards name, size, reads
 * and writes to the stream it wraps, yet Query and Cast see no random access through it. The
 * sentry also keeps the wrapped stream alive.
 */
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/RandomAccessStreamSentry.h"

#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::ThrownMessage;

// Each byte equals its index, so a read shows where the stream stands.
const unsigned char c_Data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(RandomAccessStreamTest, RealPositionsAndMemorySeeks)
{
    struct Case {
        unsigned start;
        int offset;
        int origin;
        unsigned expected;
    };
    // Origin 0 counts from the current position (5 + 3 = 8). Origin 1 counts from the end (10 - 4
    // = 6, 10 + 4 = 14). Origin 2 counts from the beginning, and so does any other value.
    const Case cases[] = {
        {0, -4, 1, 6},
        {5, 3, 0, 8},
        {5, 7, 2, 7},
        {5, 7, 9, 7},           // any other origin counts from the beginning
        {0, -1, 2, 0xFFFFFFFFu}, // wraps without clamping
        {3, 4, 1, 14},
    };
    for (const Case & c : cases) {
        RefCounterPtr<MemoryInputStream> stream = new MemoryInputStream(c_Data, 10, "m");
        stream->SetPosition(static_cast<int>(c.start), RandomAccessOrigin::Begin);
        const auto origin = static_cast<RandomAccessOrigin>(c.origin);
        // The predicted position is the one SetPosition then reaches.
        EXPECT_EQ(stream->GetRealPosition(c.offset, origin), c.expected);
        stream->SetPosition(c.offset, origin);
        EXPECT_EQ(stream->GetPosition(), c.expected);
        unsigned char byte = 0;
        // Preset to 99 so the check sees Read overwrite it: positions 10 and beyond read nothing,
        // and earlier ones read one byte.
        unsigned read = 99;
        stream->Read(&byte, 1, read);
        EXPECT_EQ(read, c.expected < 10 ? 1u : 0u);
    }
}

TEST(RandomAccessStreamTest, SentriesForwardButHideRandomAccess)
{
    RefCounterPtr<MemoryInputStream> memory = new MemoryInputStream(c_Data, 10, "data/a.bin");
    memory->SetPosition(4, RandomAccessOrigin::Begin);
    RefCounterPtr<InputStream> input;
    impl::RandomAccessStreamSentry::Create(*memory, input);
    EXPECT_EQ(input->GetName(), "data/a.bin");
    EXPECT_EQ(input->GetSize(), 10u);
    // The read comes from the wrapped stream's position 4 and moves it to 5.
    EXPECT_EQ(input->ReadByte(), 4);
    EXPECT_EQ(memory->GetPosition(), 5u);

    // Preset non-null to show that a failed Query resets it to null.
    RefCounterPtr<InputRandomAccessStream> queried = memory.Get();
    EXPECT_FALSE(InputRandomAccessStream::Query(*input, queried));
    EXPECT_TRUE(queried.IsNull());
    // Cast on the sentry throws, naming the wrapped stream.
    EXPECT_EQ(ThrownMessage([&] { InputRandomAccessStream::Cast(*input); }),
        "Stream has no random access \"data/a.bin\".");
    EXPECT_TRUE(InputRandomAccessStream::Query(*memory, queried));
    EXPECT_EQ(&InputRandomAccessStream::Cast(*memory), memory.Get());

    RefCounterPtr<MemoryOutputStream> target = new MemoryOutputStream("o");
    RefCounterPtr<OutputStream> output;
    impl::RandomAccessStreamSentry::Create(*target, output);
    output->WriteString("abc");
    EXPECT_EQ(target->GetSize(), 3u);
    // The sentry reports the wrapped stream's position after the write.
    EXPECT_EQ(output->GetPosition(), 3u);
    RefCounterPtr<OutputRandomAccessStream> outQueried;
    EXPECT_FALSE(OutputRandomAccessStream::Query(*output, outQueried));
    EXPECT_EQ(ThrownMessage([&] { OutputRandomAccessStream::Cast(*output); }),
        "Stream has no random access \"o\".");
    EXPECT_TRUE(OutputRandomAccessStream::Query(*target, outQueried));
}

TEST(RandomAccessStreamTest, SentryKeepsTheWrappedStreamAlive)
{
    // Sets the caller's flag when destroyed.
    class Tracked : public MemoryInputStream {
    public:
        Tracked(bool & destroyed) : MemoryInputStream(c_Data, 10, "t"), m_Destroyed(destroyed) {}
        ~Tracked() override { m_Destroyed = true; }
        bool & m_Destroyed;
    };
    bool destroyed = false;
    RefCounterPtr<InputStream> sentry;
    // The object has no owner but the sentry, so it dies exactly when the sentry is reset.
    impl::RandomAccessStreamSentry::Create(*new Tracked(destroyed), sentry);
    EXPECT_FALSE(destroyed);
    sentry.Reset();
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace zyn
