#pragma once

#include "engine/runtime/RandomAccessStream.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::impl {

// Writes the scrambled part of a data package; positions are positions in the package file.
// The caller's data is scrambled in a buffer of the stream's own and never changed.
class DataPackageEncoderOutputStream : public OutputRandomAccessStream {
public:
    DataPackageEncoderOutputStream(OutputRandomAccessStream & underlying, std::uint32_t packagePassword);
    DataPackageEncoderOutputStream(const DataPackageEncoderOutputStream &) = delete;
    DataPackageEncoderOutputStream & operator=(const DataPackageEncoderOutputStream &) = delete;

    void Write(const unsigned char * data, unsigned size) override;
    void Finish() override { m_pUnderlying->Finish(); }
    void SetPosition(int offset, RandomAccessOrigin origin) override { m_pUnderlying->SetPosition(offset, origin); }
    std::string GetName() override { return m_pUnderlying->GetName(); }
    unsigned GetSize() const override { return m_pUnderlying->GetSize(); }
    unsigned GetPosition() const override { return m_pUnderlying->GetPosition(); }

private:
    RefCounterPtr<OutputRandomAccessStream> m_pUnderlying;
    std::uint32_t m_Password;
    std::vector<unsigned char> m_Buffer;
};

} // namespace zyn::impl
