#pragma once

#include "engine/runtime/InputStream.h"
#include "engine/runtime/RefCounter.h"

#include <PGFstream.h>

namespace zyn {
namespace impl {

// Lets libpgf read from an engine stream. Writing and seeking are not supported and raise
// libpgf's IOException, as does a failed read.
class PGFInputStream : public CPGFStream {
public:
    static constexpr int c_ErrorNotSupported = -111;
    static constexpr int c_ErrorRead = -222;

    explicit PGFInputStream(InputStream & stream);

    void Write(int * count, void * buffer) override;
    void Read(int * count, void * buffer) override;
    void SetPos(short posMode, INT64 posOff) override;
    UINT64 GetPos() const override;
    bool IsValid() const override;

private:
    RefCounterPtr<InputStream> m_pStream;
};

} // namespace impl
} // namespace zyn
