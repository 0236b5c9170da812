/*
 * Blocks read from the stream go into a libogg sync state. Whole pages come out of it and go to a
 * Theora and a Vorbis decoder, which Open starts from the beginning-of-stream pages after it
 * identifies each one by its first packet. A page's position is the stream offset where reading
 * restarted plus the bytes the sync state has passed since. Decoders record these positions, and
 * seeking uses them to jump to a key frame's page and restart the sync state there. Decoding and
 * sound filling read further blocks only when a decoder's stream state has no packet left.
 */
#include "engine/video/OggMovie.h"

#include "engine/video/TheoraDecoder.h"
#include "engine/video/VorbisDecoder.h"

#include <cstring>

namespace zyn::impl {

namespace {

enum class e_StreamKind { Other, Theora, Vorbis };

// The kind of a logical stream from its first packet, which must be whole on the stream's
// first page and long enough to carry the codec's 7-byte signature.
e_StreamKind IdentifyStream(ogg_page & page)
{
    ogg_stream_state state;
    // A throwaway stream state: peeking here leaves the page untouched for the decoder that
    // StartDecoder creates.
    ogg_stream_init(&state, ogg_page_serialno(&page));
    e_StreamKind kind = e_StreamKind::Other;
    ogg_packet packet;
    if (ogg_stream_pagein(&state, &page) == 0 && ogg_stream_packetpeek(&state, &packet) == 1 && packet.bytes >= 7) {
        if (std::memcmp(packet.packet, "\x80theora", 7) == 0) {
            kind = e_StreamKind::Theora;
        } else if (std::memcmp(packet.packet, "\x01vorbis", 7) == 0) {
            kind = e_StreamKind::Vorbis;
        }
    }
    ogg_stream_clear(&state);
    return kind;
}

template <class Decoder>
void StartDecoder(std::unique_ptr<Decoder> & decoder, ogg_page & page)
{
    decoder = std::make_unique<Decoder>(ogg_page_serialno(&page));
    // The first page goes in directly rather than through FeedPage, so its position is not listed.
    ogg_stream_pagein(&decoder->GetStreamState(), &page);
    decoder->ReadHeaders();
}

bool LacksHeaders(const BasicDecoder * decoder)
{
    return decoder && !decoder->AreHeadersComplete();
}

} // namespace

OggMovie::OggMovie()
{
    ogg_sync_init(&m_Sync);
    std::memset(&m_Page, 0, sizeof(m_Page));
}

OggMovie::~OggMovie()
{
    m_pTheora.reset();
    m_pVorbis.reset();
    ogg_sync_clear(&m_Sync);
}

void OggMovie::Attach(InputRandomAccessStream & stream)
{
    // Clearing and initialising again drops any data buffered from an earlier stream.
    ogg_sync_clear(&m_Sync);
    ogg_sync_init(&m_Sync);
    m_pStream = &stream;
    m_AttachPosition = static_cast<int>(stream.GetPosition());
    StartStream();
}

void OggMovie::StartStream()
{
    m_PageStart = 0;
    m_NextPageStart = 0;
    // Page positions count from here, the offset where this read starts.
    m_BasePosition = static_cast<int>(m_pStream->GetPosition());
    ogg_sync_reset(&m_Sync);
}

bool OggMovie::ReadBlock()
{
    if (!m_pStream) {
        return false;
    }
    char * buffer = ogg_sync_buffer(&m_Sync, c_BlockSize);
    if (!buffer) {
        return false;
    }
    unsigned read = 0;
    m_pStream->Read(reinterpret_cast<unsigned char *>(buffer), c_BlockSize, read);
    if (read == 0) {
        return false;
    }
    ogg_sync_wrote(&m_Sync, static_cast<long>(read));
    return true;
}

bool OggMovie::TakePage()
{
    for (;;) {
        // libogg returns 0 when more data is needed, minus the bytes skipped when it resyncs, and
        // the page length otherwise. Skipping 10 bytes and then a 4200-byte page gives
        // m_NextPageStart 0, 10, then a page at 10 and the next at 4210.
        const long result = ogg_sync_pageseek(&m_Sync, &m_Page);
        if (result == 0) {
            return false;
        }
        if (result < 0) {
            m_NextPageStart += static_cast<int>(-result);
            continue;
        }
        m_PageStart = m_NextPageStart;
        m_NextPageStart = m_PageStart + static_cast<int>(result);
        return true;
    }
}

void OggMovie::FeedPageToDecoders()
{
    const int position = GetPagePosition();
    // Each decoder's FeedPage refuses pages of other serial numbers, so feeding both routes every
    // page.
    if (m_pTheora) {
        m_pTheora->FeedPage(m_Page, position);
    }
    if (m_pVorbis) {
        m_pVorbis->FeedPage(m_Page, position);
    }
}

bool OggMovie::ReadAndFeed()
{
    if (!ReadBlock()) {
        return false;
    }
    while (TakePage()) {
        FeedPageToDecoders();
    }
    return true;
}

bool OggMovie::Open()
{
    bool dataPageFound = false;
    while (!dataPageFound) {
        if (!ReadBlock()) {
            return false;
        }
        while (TakePage()) {
            // Beginning-of-stream pages come first; the first other page ends the identification
            // and is fed to the decoders that were started.
            if (!ogg_page_bos(&m_Page)) {
                FeedPageToDecoders();
                dataPageFound = true;
                break;
            }
            switch (IdentifyStream(m_Page)) {
            case e_StreamKind::Theora:
                StartDecoder(m_pTheora, m_Page);
                break;
            case e_StreamKind::Vorbis:
                StartDecoder(m_pVorbis, m_Page);
                break;
            case e_StreamKind::Other:
                break;
            }
        }
    }
    // The remaining header packets arrive on later pages.
    while (LacksHeaders(m_pTheora.get()) || LacksHeaders(m_pVorbis.get())) {
        if (TakePage()) {
            FeedPageToDecoders();
        } else if (!ReadBlock()) {
            return false;
        }
    }
    return true;
}

bool OggMovie::Rewind()
{
    if (!m_pStream) {
        return false;
    }
    m_pStream->SetPosition(m_AttachPosition, RandomAccessOrigin::Begin);
    StartStream();
    // The decoders are made anew, so Open reads every header again.
    m_pTheora.reset();
    m_pVorbis.reset();
    return Open();
}

bool OggMovie::DecodeVideoFrame()
{
    if (!m_pTheora) {
        return false;
    }
    ogg_packet packet;
    for (;;) {
        const int taken = ogg_stream_packetout(&m_pTheora->GetStreamState(), &packet);
        // A packet the decoder rejects, or a gap in the stream, just goes round for the next
        // packet.
        if (taken == 1 && m_pTheora->DecodePacket(packet)) {
            m_pTheora->ReleaseConsumedPages();
            return true;
        }
        if (taken == 0 && !ReadAndFeed()) {
            return false;
        }
    }
}

bool OggMovie::FillAudio()
{
    if (!m_pVorbis) {
        return false;
    }
    // A buffer still full from the last call is dropped before filling again.
    if (m_pVorbis->IsBufferFull()) {
        m_pVorbis->EmptyBuffer();
    }
    while (!m_pVorbis->FillBuffer()) {
        if (!ReadAndFeed()) {
            return false;
        }
    }
    return true;
}

double OggMovie::GetAudioBufferDuration() const
{
    if (!m_pVorbis || m_pVorbis->GetAudioParameters().rate <= 0) {
        return 0.0;
    }
    const AudioParameters & parameters = m_pVorbis->GetAudioParameters();
    // For example, 88200 buffered samples at 2 channels and 44100 Hz give 1 second.
    return static_cast<double>(m_pVorbis->GetBufferedCount()) / parameters.channels / parameters.rate;
}

double OggMovie::GetAudioBufferStart() const
{
    if (!m_pVorbis) {
        return 0.0;
    }
    // The decoder's time stands after the buffered sound, so the buffer begins one duration
    // earlier.
    return m_pVorbis->GetCurrentTime() - GetAudioBufferDuration();
}

void OggMovie::TakeAudio(void * destination, unsigned & count)
{
    count = 0;
    if (!m_pVorbis) {
        return;
    }
    count = static_cast<unsigned>(m_pVorbis->GetBufferedCount());
    if (destination && count > 0) {
        std::memcpy(destination, m_pVorbis->GetBuffer(), count * sizeof(std::int16_t));
    }
    m_pVorbis->EmptyBuffer();
}

void OggMovie::SeekToFrame(std::int64_t frame)
{
    if (!m_pTheora) {
        return;
    }
    int pagePosition = 0;
    std::int64_t keyFrame = 0;
    // While the key frame index does not yet reach frame, read ahead indexing and try once more.
    if (!m_pTheora->FindKeyFrame(frame, pagePosition, keyFrame)) {
        IndexToFrame(frame);
        if (!m_pTheora->FindKeyFrame(frame, pagePosition, keyFrame)) {
            return;
        }
    }
    // After the jump, both decoders forget their positions; pictures are then decoded from the key
    // frame until frame is reached.
    SeekToByte(pagePosition);
    m_pTheora->ResetPosition();
    if (m_pVorbis) {
        m_pVorbis->ResetPosition();
    }
    m_pTheora->ExpectKeyFrame(keyFrame);
    while (m_pTheora->GetCurrentFrame() < frame) {
        if (!DecodeVideoFrame()) {
            return;
        }
    }
}

void OggMovie::IndexToFrame(std::int64_t frame)
{
    // Packets the decoder already holds are indexed first; pages are read only when they fall
    // short.
    if (m_pTheora->IndexPackets(frame)) {
        return;
    }
    for (;;) {
        if (!TakePage()) {
            if (!ReadBlock()) {
                return;
            }
            continue;
        }
        if (m_pTheora->IndexPage(m_Page, GetPagePosition(), frame)) {
            return;
        }
    }
}

void OggMovie::SeekToByte(int position)
{
    m_pStream->SetPosition(position, RandomAccessOrigin::Begin);
    StartStream();
    // The page is zeroed as in the constructor, pointing at no data until TakePage fills it.
    std::memset(&m_Page, 0, sizeof(m_Page));
}

int OggMovie::GetPagePosition() const
{
    return m_pStream ? m_BasePosition + m_PageStart : 0;
}

} // namespace zyn::impl
