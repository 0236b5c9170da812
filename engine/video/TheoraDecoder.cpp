/*
 * Turns a Theora stream's packets into pictures and a key-frame index used for seeking. The three
 * header packets go through DecodeHeaderPacket, which creates the decoder context only once the
 * third has arrived and the picture passes its checks. Data packets then go through
 * DecodeDataPacket, which tracks the granule position and picture time and adds key frames to the
 * index as it decodes. GetCurrentFrame copies the decoder's last planes into an Image through the
 * shared YCbCr conversion, after checking that the planes cover the picture. IndexPage and
 * IndexPackets fill the same index without decoding, and FindKeyFrame with ExpectKeyFrame let a
 * seek resume decoding at an indexed key frame with its granule position set.
 */
#include "engine/video/TheoraDecoder.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/video/PictureConversion.h"

#include <algorithm>
#include <string>

namespace zyn::impl {

namespace {

// A packet counts as a key frame only when it is non-empty and bit 0x40 of its first byte is
// clear; an empty packet is never one.
bool IsKeyFramePacket(const ogg_packet & packet)
{
    return packet.bytes > 0 && (packet.packet[0] & 0x40) == 0;
}

// Takes plane pointers and strides from the library's buffer and the visible rectangle from the
// stream info, so the conversion reads only the picture and not the padding of the coded frame.
YCbCrPicture PictureOf(const th_ycbcr_buffer planes, const th_info & info)
{
    YCbCrPicture picture;
    for (int plane = 0; plane < 3; ++plane) {
        picture.planes[plane] = {planes[plane].data, planes[plane].stride};
    }
    picture.left = static_cast<int>(info.pic_x);
    picture.top = static_cast<int>(info.pic_y);
    picture.width = static_cast<int>(info.pic_width);
    picture.height = static_cast<int>(info.pic_height);
    // A set format bit means that direction is not subsampled; for pixel_fmt 0 both shifts are 1,
    // so chroma is half the luma width and height.
    picture.chromaShiftX = (info.pixel_fmt & 1) ? 0 : 1;
    picture.chromaShiftY = (info.pixel_fmt & 2) ? 0 : 1;
    return picture;
}

// Whether every sample the conversion reads lies inside the planes the library gave out.
bool CoverPicture(const th_ycbcr_buffer planes, const YCbCrPicture & picture)
{
    // Sums are taken as long so that left plus width cannot overflow int.
    const long right = static_cast<long>(picture.left) + picture.width;
    const long bottom = static_cast<long>(picture.top) + picture.height;
    if (!planes[0].data || planes[0].width < right || planes[0].height < bottom) {
        return false;
    }
    for (int chroma = 1; chroma < 3; ++chroma) {
        // The last chroma sample read is at luma (right - 1) shifted down, plus one for a count;
        // for right 5 and shift 1 the chroma plane must be at least 3 wide.
        if (!planes[chroma].data || planes[chroma].width < ((right - 1) >> picture.chromaShiftX) + 1 ||
            planes[chroma].height < ((bottom - 1) >> picture.chromaShiftY) + 1) {
            return false;
        }
    }
    return true;
}

} // namespace

TheoraDecoder::TheoraDecoder(int serialNumber) : BasicDecoder(serialNumber)
{
    // The info and comment structures must be initialised before th_decode_headerin can fill them.
    th_info_init(&m_Info);
    th_comment_init(&m_Comment);
}

TheoraDecoder::~TheoraDecoder()
{
    if (m_pDecoder) {
        // The decoder context is freed before the setup data, info and comment it was made from.
        th_decode_free(m_pDecoder);
    }
    th_setup_free(m_pSetup);
    th_comment_clear(&m_Comment);
    th_info_clear(&m_Info);
}

// Drops everything learned from the headers, including the key-frame index and the decoder, so
// that a new set of three headers can be read from the start.
void TheoraDecoder::ResetHeaders()
{
    m_HeaderCount = 0;
    m_PictureTime = -1.0f;
    m_Position = -1;
    m_KeyFrames.clear();
    m_LargestFrame = -1;
    if (m_pDecoder) {
        th_decode_free(m_pDecoder);
        m_pDecoder = nullptr;
    }
    m_HasPicture = false;
    th_setup_free(m_pSetup);
    m_pSetup = nullptr;
    th_comment_clear(&m_Comment);
    // Clearing and then initialising again leaves the structures ready for th_decode_headerin.
    th_info_clear(&m_Info);
    th_info_init(&m_Info);
    th_comment_init(&m_Comment);
}

void TheoraDecoder::ResetPosition()
{
    m_PictureTime = -1.0f;
    m_Position = -1;
    // A pending seek target is cancelled too, so decoding does not wait for a key frame that no
    // longer applies.
    m_ExpectedKeyFrame = -1;
    ResetStream();
}

bool TheoraDecoder::HasValidPicture() const
{
    // The library checks that the picture lies inside the coded frame; the reserved chroma
    // layout has no meaning and sizes beyond what an int holds are not pictures either.
    return m_Info.pic_width > 0 && m_Info.pic_height > 0 && m_Info.pic_width <= 1u << 20 &&
           m_Info.pic_height <= 1u << 20 && m_Info.pixel_fmt != TH_PF_RSVD;
}

bool TheoraDecoder::DecodeHeaderPacket(ogg_packet & packet)
{
    // The library returns a positive value for a header packet; 0 (a data packet) or a negative
    // error both refuse the packet.
    if (th_decode_headerin(&m_Info, &m_Comment, &m_pSetup, &packet) <= 0) {
        return false;
    }
    if (++m_HeaderCount < 3) {
        return true;
    }
    if (!HasValidPicture()) {
        // The count goes back to 0 on failure, so the headers are not counted as complete without
        // a decoder.
        m_HeaderCount = 0;
        return false;
    }
    m_pDecoder = th_decode_alloc(&m_Info, m_pSetup);
    if (!m_pDecoder) {
        m_HeaderCount = 0;
        return false;
    }
    // Post-processing starts at the highest level the decoder offers; RequestLowerPostProcessing
    // brings it down one step at a time.
    th_decode_ctl(m_pDecoder, TH_DECCTL_GET_PPLEVEL_MAX, &m_PostLevelMax, sizeof(m_PostLevelMax));
    m_PostLevel = m_PostLevelMax;
    th_decode_ctl(m_pDecoder, TH_DECCTL_SET_PPLEVEL, &m_PostLevel, sizeof(m_PostLevel));
    m_PostChange = 0;
    return true;
}

bool TheoraDecoder::DecodeDataPacket(ogg_packet & packet)
{
    const bool keyFrame = IsKeyFramePacket(packet);
    // After a seek, packets are dropped until a key frame arrives; that key frame's granule
    // position is then set on the decoder so the times that follow count from the target frame.
    if (m_ExpectedKeyFrame >= 0) {
        if (!keyFrame) {
            return false;
        }
        ogg_int64_t granule = GetGranuleOfFrame(m_ExpectedKeyFrame);
        th_decode_ctl(m_pDecoder, TH_DECCTL_SET_GRANPOS, &granule, sizeof(granule));
        m_ExpectedKeyFrame = -1;
    }
    // A requested change of post-processing is applied before the packet is decoded, and only
    // once.
    if (m_PostChange != 0) {
        m_PostLevel += m_PostChange;
        th_decode_ctl(m_pDecoder, TH_DECCTL_SET_PPLEVEL, &m_PostLevel, sizeof(m_PostLevel));
        m_PostChange = 0;
    }
    // A packet that carries its own granule position resynchronises the decoder's count.
    if (packet.granulepos >= 0) {
        ogg_int64_t granule = packet.granulepos;
        th_decode_ctl(m_pDecoder, TH_DECCTL_SET_GRANPOS, &granule, sizeof(granule));
    }
    ogg_int64_t granule = -1;
    const int decoded = th_decode_packetin(m_pDecoder, &packet, &granule);
    // th_decode_packetin returns 0 for a new picture and a positive value for a repeated one; both
    // advance the position and time, errors leave them unchanged.
    if (decoded >= 0) {
        // The library gives out planes only once it has made a picture of its own; a first
        // repeat-picture packet has none to repeat.
        m_HasPicture = m_HasPicture || decoded == 0;
        m_Position = granule;
        m_PictureTime = static_cast<float>(th_granule_time(m_pDecoder, granule));
    }
    // The packet is indexed even when decoding failed; with no position yet the frame is -1 and
    // nothing is recorded.
    IndexPacket(packet, GetFrameOfGranule(m_Position));
    return true;
}

void TheoraDecoder::IndexPacket(const ogg_packet & packet, std::int64_t frame)
{
    // Only the first page position seen for a frame is kept, and only when a page position is
    // known.
    if (frame >= 0 && IsKeyFramePacket(packet) && m_KeyFrames.count(frame) == 0 && GetFirstPagePosition() >= 0) {
        m_KeyFrames[frame] = GetFirstPagePosition();
    }
    m_LargestFrame = std::max(m_LargestFrame, frame);
}

std::int64_t TheoraDecoder::GetFrameOfGranule(std::int64_t granule) const
{
    if (granule < 0 || !m_pDecoder) {
        return -1;
    }
    return th_granule_frame(m_pDecoder, granule);
}

// Packs a frame number into a granule position: key frame in the high bits, no offset in the low
// bits. For a 3.2.1 stream with shift 6, frame 10 gives (10 + 1) << 6 = 704.
std::int64_t TheoraDecoder::GetGranuleOfFrame(std::int64_t frame) const
{
    // Streams from version 3.2.1 on count frames from 1 in their granule positions.
    const int bias = (m_Info.version_major > 3 ||
                      (m_Info.version_major == 3 &&
                       (m_Info.version_minor > 2 || (m_Info.version_minor == 2 && m_Info.version_subminor >= 1))))
                         ? 1
                         : 0;
    return (frame + bias) << m_Info.keyframe_granule_shift;
}

void TheoraDecoder::RequestLowerPostProcessing()
{
    // The change is assigned, not added, so several requests before the next packet still lower
    // the level by one; at level 0 nothing changes.
    m_PostChange = m_PostLevel > 0 ? -1 : 0;
}

void TheoraDecoder::GetCurrentFrame(Image & image) const
{
    const e_PixelType type = image.GetPixelType();
    // Unsupported types are rejected before anything else, so the warning appears even when there
    // is no decoder.
    if (type != e_PixelType::RGBA8 && type != e_PixelType::RGBX8 && type != e_PixelType::Luminance) {
        WriteFrameworkRecord(e_LogRecord::Warning, "TheoraDecoder::GetCurrentFrame(): unsupported output format: " +
                                                       std::to_string(static_cast<int>(type)));
        return;
    }
    if (!m_pDecoder || !m_HasPicture) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(GetWidth()) * static_cast<std::size_t>(GetHeight()) *
                              static_cast<std::size_t>(Image::GetPixelSize(type));
    // The image is reallocated only when its byte count differs from the one the picture needs.
    if (image.GetPixelsBufferSize() != bytes) {
        image.Realloc(GetWidth(), GetHeight(), type);
    }
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(m_pDecoder, planes) != 0) {
        return;
    }
    const YCbCrPicture picture = PictureOf(planes, m_Info);
    // The image is left as it is when the planes do not cover every sample the conversion would
    // read.
    if (!CoverPicture(planes, picture)) {
        return;
    }
    if (type == e_PixelType::Luminance) {
        ConvertToLuminance(picture, image.GetPixels());
    } else {
        ConvertToRgb(picture, GetPictureKernels(), image.GetPixels());
    }
}

bool TheoraDecoder::IndexPage(ogg_page & page, int pagePosition, std::int64_t target)
{
    // ogg_stream_pagein refuses a page whose serial number is not this stream's.
    if (ogg_stream_pagein(&GetStreamState(), &page) != 0) {
        return false;
    }
    AddPagePosition(pagePosition, static_cast<int>(page.body_len));
    return IndexPackets(target);
}

bool TheoraDecoder::IndexPackets(std::int64_t target)
{
    ogg_packet packet;
    while (ogg_stream_packetout(&GetStreamState(), &packet) == 1) {
        bool reached = false;
        if (!AreHeadersComplete()) {
            // Header packets that are still missing are decoded while indexing, so frame numbers
            // can be worked out for the packets that follow.
            DecodeHeaderPacket(packet);
        } else {
            const std::int64_t frame = GetFrameOfGranule(packet.granulepos);
            IndexPacket(packet, frame);
            // A packet with no granule position has frame -1 and so never reaches a target of 0 or
            // more.
            reached = frame >= target;
        }
        // Consumed pages are released after every packet, including the one that reaches the
        // target.
        ReleaseConsumedPages();
        if (reached) {
            return true;
        }
    }
    return false;
}

bool TheoraDecoder::FindKeyFrame(std::int64_t target, int & pagePosition, std::int64_t & frame) const
{
    // A target past the largest frame indexed so far is refused, as a later key frame nearer the
    // target may not be indexed yet.
    if (m_KeyFrames.empty() || target > m_LargestFrame) {
        return false;
    }
    // upper_bound finds the first key frame after target; the one before it is the last key frame
    // at or before target. With keys 0, 120, 240 and target 200 the result is frame 120.
    auto found = m_KeyFrames.upper_bound(target);
    if (found == m_KeyFrames.begin()) {
        return false;
    }
    --found;
    frame = found->first;
    pagePosition = found->second;
    return true;
}

void TheoraDecoder::ExpectKeyFrame(std::int64_t frame)
{
    m_ExpectedKeyFrame = frame;
}

} // namespace zyn::impl
