#pragma once

#include "engine/runtime/OutputStream.h"
#include "engine/runtime/RefCounter.h"

#include <zlib.h>

#include <string>
#include <vector>

namespace zyn::impl {

class ZlibOutputStream : public OutputStream {
public:
    explicit ZlibOutputStream(OutputStream & target);
    // Finishes the data when Finish was not called; failures go to the log.
    ~ZlibOutputStream() override;
    ZlibOutputStream(const ZlibOutputStream &) = delete;
    ZlibOutputStream & operator=(const ZlibOutputStream &) = delete;

    void Write(const unsigned char * data, unsigned size) override;
    // Writes the rest of the compressed data and its trailer to the target; throws when the
    // target fails. Writing after Finish is an invalid call.
    void Finish() override;
    std::string GetName() override { return m_pTarget->GetName(); }
    // Both are the number of uncompressed bytes written so far.
    unsigned GetSize() const override { return m_Written; }
    unsigned GetPosition() const override { return m_Written; }

private:
    void FlushBuffer();
    int Deflate(int flush);

    RefCounterPtr<OutputStream> m_pTarget;
    z_stream m_Zip{};
    std::vector<unsigned char> m_Buffer;
    unsigned m_Written = 0;
    bool m_Finished = false;
};

} // namespace zyn::impl
