#include "engine/runtime/InputStream.h"

#include "engine/runtime/RandomAccessStream.h"
#include "engine/runtime/StreamError.h"

#include <algorithm>
#include <new>

namespace zyn {
namespace {

constexpr unsigned c_SkipPiece = 4096;
// A read of a size taken from data that cannot be checked against the stream's length
// allocates at most this much ahead of the bytes that actually arrived.
constexpr unsigned c_GrowthStep = 1u << 20;

[[noreturn]] void ThrowEndOfStream(InputStream & stream)
{
    impl::ThrowStreamError("Error reading stream", stream.GetName(), "Unexpected end of stream.");
}

[[noreturn]] void ThrowTooLarge(InputStream & stream, unsigned requested)
{
    impl::ThrowStreamError("Error reading stream", stream.GetName(),
        "Data is too large to fit in memory (" + std::to_string(requested) + "b).");
}

template <class Container>
void Resize(InputStream & stream, Container & container, std::size_t size, unsigned requested)
{
    try {
        container.resize(size);
    } catch (const std::bad_alloc &) {
        ThrowTooLarge(stream, requested);
    }
}

unsigned char * Allocate(InputStream & stream, ByteBlock & block, std::size_t size, unsigned requested)
{
    try {
        return block.Allocate(size);
    } catch (const std::bad_alloc &) {
        ThrowTooLarge(stream, requested);
    }
}

template <class Container>
unsigned char * DataOf(Container & container)
{
    return reinterpret_cast<unsigned char *>(&container[0]);
}

// How much to allocate at once for a read of size bytes, when that can be decided before the
// data arrives: sizes up to one growth step, and on random-access streams what remains of
// the stream. False when the buffer must grow as data arrives.
bool AllocationAhead(InputStream & stream, unsigned size, unsigned & allocation)
{
    if (size <= c_GrowthStep) {
        allocation = size;
        return true;
    }
    RefCounterPtr<InputRandomAccessStream> randomAccess;
    if (!InputRandomAccessStream::Query(stream, randomAccess)) {
        return false;
    }
    const unsigned position = stream.GetPosition();
    const unsigned total = stream.GetSize();
    const unsigned remaining = position < total ? total - position : 0;
    allocation = std::min(size, remaining);
    return true;
}

// Fills the container with size bytes. A size larger than what the stream can still deliver
// must not become one huge allocation: up to one growth step is allocated at once, beyond it
// random-access streams are checked against their remaining length and other streams grow
// the buffer only as data arrives.
template <class Container>
void ReadInto(InputStream & stream, unsigned size, Container & container)
{
    if (size == 0) {
        container.clear();
        return;
    }
    unsigned available = 0;
    if (AllocationAhead(stream, size, available)) {
        Resize(stream, container, available, size);
        if (available > 0) {
            stream.Read(DataOf(container), available);
        }
        if (available < size) {
            ThrowEndOfStream(stream);
        }
        return;
    }
    std::size_t filled = 0;
    while (filled < size) {
        const unsigned piece = std::min<unsigned>(size - static_cast<unsigned>(filled),
            std::max<unsigned>(c_GrowthStep, static_cast<unsigned>(filled)));
        Resize(stream, container, filled + piece, size);
        unsigned read = 0;
        stream.Read(DataOf(container) + filled, piece, read);
        filled += read;
        if (read < piece) {
            Resize(stream, container, filled, size);
            ThrowEndOfStream(stream);
        }
    }
}

} // namespace

void InputStream::Read(unsigned char * buffer, unsigned size)
{
    unsigned read = 0;
    Read(buffer, size, read);
    if (read < size) {
        ThrowEndOfStream(*this);
    }
}

unsigned char InputStream::ReadByte()
{
    unsigned char value = 0;
    Read(&value, 1);
    return value;
}

void InputStream::ReadBytes(unsigned size, std::vector<unsigned char> & bytes)
{
    ReadInto(*this, size, bytes);
}

void InputStream::ReadString(unsigned size, std::string & text)
{
    ReadInto(*this, size, text);
}

void InputStream::ReadAll(std::vector<unsigned char> & bytes)
{
    ReadBytes(GetSize(), bytes);
}

void InputStream::ReadAll(std::string & text)
{
    ReadString(GetSize(), text);
}

void InputStream::ReadBlock(ByteBlock & block)
{
    const unsigned size = GetSize();
    unsigned available = 0;
    if (!AllocationAhead(*this, size, available)) {
        // Grown as the data arrives, then copied once into the block.
        std::vector<unsigned char> bytes;
        ReadInto(*this, size, bytes);
        std::copy(bytes.begin(), bytes.end(), Allocate(*this, block, bytes.size(), size));
        return;
    }
    unsigned char * data = Allocate(*this, block, available, size);
    if (available > 0) {
        Read(data, available);
    }
    if (available < size) {
        ThrowEndOfStream(*this);
    }
}

void InputStream::Skip(unsigned count)
{
    std::vector<unsigned char> buffer(std::min(count, c_SkipPiece));
    while (count > 0) {
        const unsigned piece = std::min(count, c_SkipPiece);
        Read(buffer.data(), piece);
        count -= piece;
    }
}

} // namespace zyn
