#pragma once

#include "engine/runtime/InputStream.h"
#include "engine/runtime/RefCounter.h"

#include <zlib.h>

#include <string>
#include <vector>

namespace zyn::impl {

class ZlibInputStream : public InputStream {
public:
    ZlibInputStream(InputStream & source, unsigned size);
    ~ZlibInputStream() override;
    ZlibInputStream(const ZlibInputStream &) = delete;
    ZlibInputStream & operator=(const ZlibInputStream &) = delete;

    using InputStream::Read;
    void Read(unsigned char * buffer, unsigned size, unsigned & read) override;
    std::string GetName() override { return m_pSource->GetName(); }
    // The unpacked size given at creation.
    unsigned GetSize() const override { return m_Size; }
    // The number of bytes delivered so far.
    unsigned GetPosition() const override { return m_Delivered; }
    // For a reader that has taken every byte it expects: the zlib stream must end here and
    // its check value match, else the decompression error is thrown (a stream that is cut
    // off or damaged after the expected bytes would otherwise pass as whole).
    void ReadEnd();

private:
    RefCounterPtr<InputStream> m_pSource;
    z_stream m_Zip{};
    std::vector<unsigned char> m_Buffer;
    unsigned m_Size;
    unsigned m_Delivered = 0;
    bool m_Ended = false;
};

} // namespace zyn::impl
