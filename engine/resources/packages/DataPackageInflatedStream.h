#pragma once

#include "engine/runtime/InputStream.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <string>

namespace zyn::impl {

// The clear bytes of a compressed record: exactly its unpacked size. Inflated data that
// ends early gives a short read (so exact reads throw the end-of-stream error); data that
// goes on past the declared size throws a decompression error.
class DataPackageInflatedStream : public InputStream {
public:
    DataPackageInflatedStream(InputStream & recordStream, std::uint32_t unpackedSize);

    using InputStream::Read;
    void Read(unsigned char * buffer, unsigned size, unsigned & read) override;
    std::string GetName() override { return m_pRecord->GetName(); }
    unsigned GetSize() const override { return m_UnpackedSize; }
    unsigned GetPosition() const override { return m_Delivered; }

private:
    void CheckNothingFollows();

    RefCounterPtr<InputStream> m_pRecord;
    RefCounterPtr<InputStream> m_pInflater;
    std::uint32_t m_UnpackedSize;
    std::uint32_t m_Delivered = 0;
    bool m_CheckedEnd = false;
};

} // namespace zyn::impl
