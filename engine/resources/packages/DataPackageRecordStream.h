#pragma once

#include "engine/resources/packages/DataPackageEncoderInputStream.h"
#include "engine/resources/packages/DataPackageRecord.h"
#include "engine/runtime/RandomAccessStream.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <string>

namespace zyn::impl {

// The stored bytes of one record. It keeps the package's scrambled stream, not the reader,
// alive, and reads it at absolute offsets, so record streams never disturb each other.
class DataPackageRecordStream : public InputRandomAccessStream {
public:
    DataPackageRecordStream(DataPackageEncoderInputStream & package, const DataPackageRecord & record);

    using InputStream::Read;
    void Read(unsigned char * buffer, unsigned size, unsigned & read) override;
    // A position before the start or beyond the stored size throws "Error setting stream
    // position"; the end itself is allowed.
    void SetPosition(int offset, RandomAccessOrigin origin) override;
    // The package's name, "/" and the record's name.
    std::string GetName() override;
    unsigned GetSize() const override { return m_StoredSize; }
    unsigned GetPosition() const override { return m_Position; }

private:
    RefCounterPtr<DataPackageEncoderInputStream> m_pPackage;
    std::string m_Name;
    std::uint32_t m_Offset;
    std::uint32_t m_StoredSize;
    std::uint32_t m_Position = 0;
};

} // namespace zyn::impl
