#pragma once

#include "engine/runtime/ByteBlock.h"
#include "engine/runtime/Stream.h"

#include <string>
#include <vector>

namespace zyn {

// A source of bytes. Implementations provide one read operation; exact reads, skipping and
// whole-stream reads are built on it and throw Exception when the data ends early.
class InputStream : public virtual Stream {
public:
    InputStream() = default;
    InputStream(const InputStream &) = default;
    InputStream & operator=(const InputStream &) = default;

    // Stores up to size bytes and sets read to the count; fewer than size means the data
    // ended. Errors of the medium are thrown, never reported as a short count.
    virtual void Read(unsigned char * buffer, unsigned size, unsigned & read) = 0;

    // Exact read: throws "Unexpected end of stream." when fewer than size bytes came.
    void Read(unsigned char * buffer, unsigned size);
    unsigned char ReadByte();
    // Make the container exactly size long and fill it. A size taken from broken data does not
    // allocate much more than the stream can still deliver: beyond 1 MiB, random-access streams
    // are checked against their remaining bytes and others grow the buffer as data arrives.
    // A failed read leaves the container filled as far as the data went.
    void ReadBytes(unsigned size, std::vector<unsigned char> & bytes);
    void ReadString(unsigned size, std::string & text);
    // ReadBytes/ReadString of GetSize() bytes from the current position.
    void ReadAll(std::vector<unsigned char> & bytes);
    void ReadAll(std::string & text);
    // GetSize() bytes from the current position in one block, for a decoder that takes them
    // whole. Where the size can be trusted as ReadBytes trusts it, the storage is allocated
    // once and not zero-filled first; a stream whose bytes are in memory already may show
    // them instead of copying them. After a failure the block's content is not to be used.
    virtual void ReadBlock(ByteBlock & block);
    // Reads and discards count bytes through a buffer of at most 4096 bytes; never seeks.
    void Skip(unsigned count);
};

} // namespace zyn
