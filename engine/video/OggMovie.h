#pragma once

#include "engine/runtime/RandomAccessStream.h"
#include "engine/runtime/RefCounter.h"
#include "engine/video/AudioParameters.h"

#include <ogg/ogg.h>

#include <cstdint>
#include <memory>

namespace zyn::impl {

class TheoraDecoder;
class VorbisDecoder;

// An Ogg movie read from an engine stream in 4096-byte blocks: splits it into pages and
// hands each page to the decoder of its logical stream. One Theora and one Vorbis stream are
// decoded; other streams are ignored.
class OggMovie {
public:
    static constexpr unsigned c_BlockSize = 4096;

    OggMovie();
    ~OggMovie();
    OggMovie(const OggMovie &) = delete;
    OggMovie & operator=(const OggMovie &) = delete;

    // Holds the stream and reads from its current position on.
    void Attach(InputRandomAccessStream & stream);
    // Reads the stream headers; true when every stream found has its three headers.
    bool Open();
    // Back to where the stream stood when attached, with the headers read again.
    bool Rewind();

    TheoraDecoder * GetTheora() const { return m_pTheora.get(); }
    VorbisDecoder * GetVorbis() const { return m_pVorbis.get(); }

    // Decodes the next picture; false at the end of the data.
    bool DecodeVideoFrame();
    // Fills the one-second sound buffer, dropping the sound of a buffer that is still full;
    // false at the end of the data or without sound.
    bool FillAudio();
    // Seconds of sound in the buffer, and the stream time where they begin.
    double GetAudioBufferDuration() const;
    double GetAudioBufferStart() const;
    // count := buffered samples, copied (2 bytes each) into destination unless it is null;
    // the buffer is emptied.
    void TakeAudio(void * destination, unsigned & count);

    // Positions the movie so that the next picture decoded follows frame.
    void SeekToFrame(std::int64_t frame);
    // Reads ahead from the current page, indexing key frames, until frame or the end.
    void IndexToFrame(std::int64_t frame);
    void SeekToByte(int position);
    int GetPagePosition() const;

private:
    // Reads a block into the sync state; false at the end of the data.
    bool ReadBlock();
    // The next whole page from the data read so far; false when more data is needed.
    bool TakePage();
    void FeedPageToDecoders();
    // Reads a block and feeds every complete page to both decoders; false at the end.
    bool ReadAndFeed();
    void StartStream();

    RefCounterPtr<InputRandomAccessStream> m_pStream;
    int m_PageStart = 0;
    int m_NextPageStart = 0;
    int m_BasePosition = 0;
    int m_AttachPosition = 0;
    ogg_sync_state m_Sync;
    ogg_page m_Page;
    std::unique_ptr<TheoraDecoder> m_pTheora;
    std::unique_ptr<VorbisDecoder> m_pVorbis;
};

} // namespace zyn::impl
