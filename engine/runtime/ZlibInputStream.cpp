/*
 * Decompresses zlib data pulled from another input stream, refilling a 16 KiB buffer whenever
 * inflate has used up its input. Read fills the caller's buffer until it is full, the source runs
 * dry or the compressed stream ends; after the end, m_Ended makes later Reads return nothing.
 * ReadEnd confirms that the data ended exactly there.
 */
#include "engine/runtime/ZlibInputStream.h"

#include "engine/runtime/ZlibError.h"

namespace zyn::impl {
namespace {
constexpr unsigned c_InputBufferSize = 16384;
constexpr const char * c_DecompressingLead = "Error decompressing zip stream";
} // namespace

ZlibInputStream::ZlibInputStream(InputStream & source, unsigned size)
    : m_pSource(&source), m_Buffer(c_InputBufferSize), m_Size(size)
{
    // On failure the constructor throws, so the destructor and its inflateEnd never run for this
    // object.
    const int result = inflateInit(&m_Zip);
    if (result != Z_OK) {
        ThrowZlibError("Error initializing zip stream", m_pSource->GetName(), result);
    }
}

ZlibInputStream::~ZlibInputStream()
{
    inflateEnd(&m_Zip);
}

void ZlibInputStream::Read(unsigned char * buffer, unsigned size, unsigned & read)
{
    read = 0;
    if (size == 0 || m_Ended) {
        return;
    }
    m_Zip.next_out = buffer;
    m_Zip.avail_out = size;
    // Unused input stays in m_Buffer between calls, tracked by next_in and avail_in, and is
    // refilled only once exhausted.
    while (m_Zip.avail_out > 0) {
        if (m_Zip.avail_in == 0) {
            unsigned fetched = 0;
            m_pSource->Read(m_Buffer.data(), c_InputBufferSize, fetched);
            if (fetched == 0) {
                break;
            }
            m_Zip.next_in = m_Buffer.data();
            m_Zip.avail_in = fetched;
        }
        const int result = inflate(&m_Zip, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            m_Ended = true;
            break;
        }
        if (result != Z_OK) {
            ThrowZlibError(c_DecompressingLead, m_pSource->GetName(), result);
        }
    }
    // The count is whatever inflate did not leave unfilled: asking for 100 with 30 left over gives
    // 70.
    read = size - m_Zip.avail_out;
    m_Delivered += read;
}

void ZlibInputStream::ReadEnd()
{
    unsigned char extra = 0;
    unsigned read = 0;
    // A further byte is data past the stream's end. No byte and no end seen means the input was
    // cut short.
    Read(&extra, 1, read);
    if (read != 0) {
        ThrowZlibError(c_DecompressingLead, m_pSource->GetName(), Z_DATA_ERROR);
    }
    if (!m_Ended) {
        // zlib's own answer to a stream whose input ran out before its end.
        ThrowZlibError(c_DecompressingLead, m_pSource->GetName(), Z_BUF_ERROR);
    }
}

} // namespace zyn::impl
