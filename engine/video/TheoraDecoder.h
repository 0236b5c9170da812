#pragma once

#include "engine/video/BasicDecoder.h"

#include <theora/theoradec.h>

#include <cstdint>
#include <map>

namespace zyn {
class Image;
}

namespace zyn::impl {

// The picture stream of a movie: decodes Theora packets, converts the last picture into an
// engine Image and keeps an index of key frames (frame number to page byte position) for
// seeking.
class TheoraDecoder : public BasicDecoder {
public:
    explicit TheoraDecoder(int serialNumber);
    ~TheoraDecoder() override;

    // The end time of the last decoded picture in seconds; -1 before the first.
    float GetCurrentTime() const override { return m_PictureTime; }
    void ResetPosition() override;

    // The picture's size (the visible part of the coded frame).
    int GetWidth() const { return static_cast<int>(m_Info.pic_width); }
    int GetHeight() const { return static_cast<int>(m_Info.pic_height); }
    // The frame number of a granule position; -1 for none.
    std::int64_t GetFrameOfGranule(std::int64_t granule) const;
    std::int64_t GetCurrentFrame() const { return GetFrameOfGranule(m_Position); }

    // Post-processing is lowered by one step from the next packet on, never below 0.
    void RequestLowerPostProcessing();
    int GetPostProcessingLevel() const { return m_PostLevel; }

    // Writes the last decoded picture into image (reallocated to the picture's size when
    // its bytes do not fit). RGBA8, RGBX8 and Luminance are made; another type is left
    // unchanged with a warning in the engine log.
    void GetCurrentFrame(Image & image) const;

    // Indexes the page's packets without decoding them (a page of another stream is
    // refused); true once a packet reaches target, where the indexing stops.
    bool IndexPage(ogg_page & page, int pagePosition, std::int64_t target);
    // The same for the packets the stream state already holds.
    bool IndexPackets(std::int64_t target);
    // The indexed key frame at or before target: its page position and frame number.
    bool FindKeyFrame(std::int64_t target, int & pagePosition, std::int64_t & frame) const;
    // The next key frame packet decodes as frame; packets before it are passed over.
    void ExpectKeyFrame(std::int64_t frame);

protected:
    void ResetHeaders() override;
    bool DecodeDataPacket(ogg_packet & packet) override;
    bool DecodeHeaderPacket(ogg_packet & packet) override;

private:
    void IndexPacket(const ogg_packet & packet, std::int64_t frame);
    std::int64_t GetGranuleOfFrame(std::int64_t frame) const;
    bool HasValidPicture() const;

    th_info m_Info;
    th_comment m_Comment;
    th_setup_info * m_pSetup = nullptr;
    th_dec_ctx * m_pDecoder = nullptr;
    float m_PictureTime = -1.0f;
    bool m_HasPicture = false;
    std::map<std::int64_t, int> m_KeyFrames;
    std::int64_t m_LargestFrame = -1;
    int m_PostLevelMax = 0;
    int m_PostLevel = 0;
    int m_PostChange = 0;
    std::int64_t m_ExpectedKeyFrame = -1;
};

} // namespace zyn::impl
