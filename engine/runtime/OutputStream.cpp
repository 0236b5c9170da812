/*
 * Builds the byte, vector, string and stream writes on the one virtual Write; an empty vector or
 * string calls no Write at all.
 */
#include "engine/runtime/OutputStream.h"

#include "engine/runtime/InputStream.h"

namespace zyn {
namespace {
constexpr unsigned c_CopyPiece = 256;
} // namespace

void OutputStream::WriteByte(unsigned char value)
{
    Write(&value, 1);
}

void OutputStream::WriteBytes(const std::vector<unsigned char> & bytes)
{
    if (!bytes.empty()) {
        Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    }
}

void OutputStream::WriteString(const std::string & text)
{
    if (!text.empty()) {
        Write(reinterpret_cast<const unsigned char *>(text.data()), static_cast<unsigned>(text.size()));
    }
}

void OutputStream::WriteStream(InputStream & source)
{
    unsigned char buffer[c_CopyPiece];
    unsigned read = 0;
    // The copy stops at the first read shorter than the buffer, taken as the end of source; an
    // empty source costs one read and no Write.
    do {
        source.Read(buffer, c_CopyPiece, read);
        if (read > 0) {
            Write(buffer, read);
        }
    } while (read == c_CopyPiece);
}

} // namespace zyn
