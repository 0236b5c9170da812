#include "engine/runtime/ZlibOutputStream.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/ZlibError.h"

#include <exception>

namespace zyn::impl {
namespace {
constexpr unsigned c_OutputBufferSize = 16384;
constexpr int c_Level = 6;
} // namespace

ZlibOutputStream::ZlibOutputStream(OutputStream & target) : m_pTarget(&target), m_Buffer(c_OutputBufferSize)
{
    const int result = deflateInit(&m_Zip, c_Level);
    if (result != Z_OK) {
        ThrowZlibError("Error initializing zip stream", m_pTarget->GetName(), result);
    }
    m_Zip.next_out = m_Buffer.data();
    m_Zip.avail_out = c_OutputBufferSize;
}

ZlibOutputStream::~ZlibOutputStream()
{
    // A destructor must not throw: a stream that nobody finished is finished here and a
    // failure can only be reported to the log.
    if (!m_Finished) {
        try {
            Finish();
        } catch (const std::exception & e) {
            WriteFrameworkRecord(e_LogRecord::Error,
                "Compressed stream \"" + m_pTarget->GetName() + "\" left incomplete: " + e.what());
        }
    }
    deflateEnd(&m_Zip);
}

void ZlibOutputStream::FlushBuffer()
{
    const unsigned used = c_OutputBufferSize - m_Zip.avail_out;
    if (used > 0) {
        m_pTarget->Write(m_Buffer.data(), used);
    }
    m_Zip.next_out = m_Buffer.data();
    m_Zip.avail_out = c_OutputBufferSize;
}

int ZlibOutputStream::Deflate(int flush)
{
    // Only a broken state gives Z_STREAM_ERROR; Z_BUF_ERROR merely means no progress was
    // possible, which the loops of the callers resolve.
    const int result = deflate(&m_Zip, flush);
    if (result == Z_STREAM_ERROR) {
        ThrowZlibError("Error compressing zip stream", m_pTarget->GetName(), result);
    }
    return result;
}

void ZlibOutputStream::Write(const unsigned char * data, unsigned size)
{
    if (m_Finished) {
        Exception::ThrowInvalidCallException("ZlibOutputStream::Write after Finish");
    }
    if (size == 0) {
        return;
    }
    m_Zip.next_in = const_cast<unsigned char *>(data);
    m_Zip.avail_in = size;
    while (m_Zip.avail_in > 0) {
        if (m_Zip.avail_out == 0) {
            FlushBuffer();
        }
        Deflate(Z_NO_FLUSH);
    }
    m_Written += size;
}

void ZlibOutputStream::Finish()
{
    if (m_Finished) {
        return;
    }
    // Marked first: a failing target is not written to again by the destructor.
    m_Finished = true;
    m_Zip.next_in = nullptr;
    m_Zip.avail_in = 0;
    bool ended = false;
    while (!ended) {
        if (m_Zip.avail_out == 0) {
            FlushBuffer();
        }
        ended = Deflate(Z_FINISH) == Z_STREAM_END;
    }
    FlushBuffer();
}

} // namespace zyn::impl
