#pragma once

#include "engine/runtime/RandomAccessStream.h"
#include "engine/runtime/RefCounter.h"

namespace zyn::impl {

// Wrappers that hide random access, so that code reading through them works exactly as it
// must on streams that cannot seek (compressed records).
class RandomAccessStreamSentry {
public:
    RandomAccessStreamSentry() = delete;

    static void Create(InputRandomAccessStream & stream, RefCounterPtr<InputStream> & out);
    static void Create(OutputRandomAccessStream & stream, RefCounterPtr<OutputStream> & out);

    class SentryInputStream : public InputStream {
    public:
        explicit SentryInputStream(InputRandomAccessStream & stream) : m_pStream(&stream) {}

        using InputStream::Read;
        void Read(unsigned char * buffer, unsigned size, unsigned & read) override;
        // Reading the rest whole needs no seek: the stream's own length bounds the block.
        void ReadBlock(ByteBlock & block) override { m_pStream->ReadBlock(block); }
        std::string GetName() override { return m_pStream->GetName(); }
        unsigned GetSize() const override { return m_pStream->GetSize(); }
        unsigned GetPosition() const override { return m_pStream->GetPosition(); }

    private:
        RefCounterPtr<InputRandomAccessStream> m_pStream;
    };

    class SentryOutputStream : public OutputStream {
    public:
        explicit SentryOutputStream(OutputRandomAccessStream & stream) : m_pStream(&stream) {}

        void Write(const unsigned char * data, unsigned size) override;
        void Finish() override { m_pStream->Finish(); }
        std::string GetName() override { return m_pStream->GetName(); }
        unsigned GetSize() const override { return m_pStream->GetSize(); }
        unsigned GetPosition() const override { return m_pStream->GetPosition(); }

    private:
        RefCounterPtr<OutputRandomAccessStream> m_pStream;
    };
};

} // namespace zyn::impl
