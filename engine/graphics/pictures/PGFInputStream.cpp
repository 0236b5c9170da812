/*
 * Adapts an engine InputStream to libpgf's CPGFStream for reading only. Engine exceptions are
 * turned into libpgf's IOException, so libpgf sees its own error type.
 */
#include "engine/graphics/pictures/PGFInputStream.h"

#include "engine/runtime/Exception.h"

namespace zyn {
namespace impl {

PGFInputStream::PGFInputStream(InputStream & stream) : m_pStream(&stream)
{
}

void PGFInputStream::Write(int *, void *)
{
    throw IOException(c_ErrorNotSupported);
}

void PGFInputStream::Read(int * count, void * buffer)
{
    // Zero or negative counts read nothing and report 0.
    if (*count <= 0) {
        *count = 0;
        return;
    }
    unsigned read = 0;
    try {
        m_pStream->Read(static_cast<unsigned char *>(buffer), static_cast<unsigned>(*count), read);
    } catch (const Exception &) {
        // The engine's message is dropped; libpgf receives only the read error code.
        throw IOException(c_ErrorRead);
    }
    *count = static_cast<int>(read);
}

void PGFInputStream::SetPos(short, INT64)
{
    throw IOException(c_ErrorNotSupported);
}

UINT64 PGFInputStream::GetPos() const
{
    return m_pStream->GetPosition();
}

bool PGFInputStream::IsValid() const
{
    return true;
}

} // namespace impl
} // namespace zyn
