/*
 * Wraps an engine stream so the kit can read through it; the wrapper keeps a reference to the
 * stream.
 */
#pragma once

#include "engine/platform/pyro/PyroParticles.h"
#include "engine/runtime/RandomAccessStream.h"
#include "engine/runtime/RefCounter.h"

namespace zyn::impl {

// The kit's file reading over an engine stream.
class PyroFileIO : public PyroParticles::IPyroFileIO {
public:
    explicit PyroFileIO(InputRandomAccessStream & stream) : m_pStream(&stream) {}

    int Read(void * buffer, int n) override;
    int Seek(int offset, int origin) override;
    int Tell() override { return static_cast<int>(m_pStream->GetPosition()); }

private:
    // Holding a counted reference keeps the stream alive as long as the kit uses it.
    RefCounterPtr<InputRandomAccessStream> m_pStream;
};

} // namespace zyn::impl
