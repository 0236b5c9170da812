/*
 * Wraps a seekable stream so callers see only plain stream members; each wrapper holds a counted
 * reference that keeps the wrapped stream alive.
 */
#include "engine/runtime/RandomAccessStreamSentry.h"

namespace zyn::impl {

void RandomAccessStreamSentry::Create(InputRandomAccessStream & stream, RefCounterPtr<InputStream> & out)
{
    // The new wrapper is handed straight to out, whose reference owns it.
    out = new SentryInputStream(stream);
}

void RandomAccessStreamSentry::Create(OutputRandomAccessStream & stream, RefCounterPtr<OutputStream> & out)
{
    out = new SentryOutputStream(stream);
}

void RandomAccessStreamSentry::SentryInputStream::Read(unsigned char * buffer, unsigned size, unsigned & read)
{
    m_pStream->Read(buffer, size, read);
}

void RandomAccessStreamSentry::SentryOutputStream::Write(const unsigned char * data, unsigned size)
{
    m_pStream->Write(data, size);
}

} // namespace zyn::impl
