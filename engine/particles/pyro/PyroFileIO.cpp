/*
 * Maps the kit's read and seek calls onto the engine stream; engine failures become zero-length
 * reads.
 */
#include "engine/particles/pyro/PyroFileIO.h"

#include "engine/runtime/Exception.h"

namespace zyn::impl {

int PyroFileIO::Read(void * buffer, int n)
{
    // A zero or negative count reads nothing and returns 0.
    if (n <= 0) {
        return 0;
    }
    unsigned read = 0;
    try {
        m_pStream->Read(static_cast<unsigned char *>(buffer), static_cast<unsigned>(n), read);
    } catch (const Exception &) {
        // A stream failure reports 0 bytes, which the kit sees as the end of data.
        return 0;
    }
    return static_cast<int>(read);
}

int PyroFileIO::Seek(int offset, int origin)
{
    switch (origin) {
    case PyroParticles::c_SeekBegin:
        m_pStream->SetPosition(offset, RandomAccessOrigin::Begin);
        break;
    case PyroParticles::c_SeekCurrent:
        m_pStream->SetPosition(offset, RandomAccessOrigin::Current);
        break;
    case PyroParticles::c_SeekEnd:
        m_pStream->SetPosition(offset, RandomAccessOrigin::End);
        break;
    default:
        break;
    }
    // An unknown origin leaves the position unchanged and just reports it.
    return Tell();
}

} // namespace zyn::impl
