#pragma once

#include "engine/runtime/Stream.h"

#include <string>
#include <vector>

namespace zyn {

class InputStream;

// A sink of bytes. Implementations provide one write operation that writes everything or
// throws; the helpers are built on it.
class OutputStream : public virtual Stream {
public:
    OutputStream() = default;
    OutputStream(const OutputStream &) = default;
    OutputStream & operator=(const OutputStream &) = default;

    virtual void Write(const unsigned char * data, unsigned size) = 0;

    // Hands everything the stream still holds back to its medium and throws when that fails.
    // Streams that hold data back (compression, file buffers) must be finished before their
    // result is used; a stream that nobody finished finishes in its destructor, where a
    // failure can only be logged. Streams that hold nothing back do nothing here.
    virtual void Finish() {}

    void WriteByte(unsigned char value);
    void WriteBytes(const std::vector<unsigned char> & bytes);
    void WriteString(const std::string & text);
    // Copies the rest of source through a 256-byte buffer.
    void WriteStream(InputStream & source);
};

} // namespace zyn
